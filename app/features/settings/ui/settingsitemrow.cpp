/*
 * Turns a card block's items into plain row values and feeds them to the list model.
 * settingsItemRows() drops hidden items, has RowOf build a row for each remaining one and stamps
 * it with its place. Providers are read through the source's callbacks while the rows are built,
 * so a row is a snapshot: a changed value shows after building again and calling setRows().
 */
#include "settingsitemrow.h"

namespace korvo {

namespace {

// An item marks "no icon" with 0 while a row uses -1, so 0 must not pass through.
int glyph(char32_t icon) { return icon ? static_cast<int>(icon) : -1; }

struct RowOf {
    const SettingsItemSource &source;

    SettingsItemRow operator()(const SettingsToggle &toggle) const
    {
        SettingsItemRow row;
        row.kind = SettingsItemKind::Toggle;
        row.label = toggle.label;
        row.subtitle = toggle.subtitle.value_or(QString());
        row.icon = glyph(toggle.icon);
        // Without a value provider the toggle shows as off and the source isn't asked.
        row.on = toggle.value && source.flag(*toggle.value);
        return row;
    }
    SettingsItemRow operator()(const SettingsNavigate &navigate) const
    {
        const SettingsSummary summary = navigate.summary ? source.summary(*navigate.summary) : SettingsSummary{};
        SettingsItemRow row;
        row.kind = SettingsItemKind::Navigate;
        row.label = navigate.label;
        row.icon = glyph(navigate.icon);
        row.value = summary.text.value_or(QString());
        row.attention = summary.attention;
        return row;
    }
    SettingsItemRow operator()(const SettingsAction &action) const
    {
        SettingsItemRow row;
        row.kind = SettingsItemKind::Action;
        row.label = action.label;
        row.subtitle = action.subtitle.value_or(QString());
        // A destructive action gets the shared glyph even when it names an icon of its own.
        row.icon = action.destructive ? glyph(kSettingsDestructiveGlyph) : glyph(action.icon);
        return row;
    }
    SettingsItemRow operator()(const SettingsLink &link) const
    {
        SettingsItemRow row;
        row.kind = SettingsItemKind::Link;
        row.label = link.label;
        row.icon = glyph(link.icon);
        return row;
    }
    SettingsItemRow operator()(const SettingsValue &value) const
    {
        SettingsItemRow row;
        row.kind = SettingsItemKind::Value;
        row.label = value.label;
        row.value = value.value ? source.text(*value.value).value_or(QString()) : QString();
        return row;
    }
    SettingsItemRow operator()(const SettingsCustomItem &custom) const
    {
        SettingsItemRow row;
        row.kind = SettingsItemKind::Custom;
        row.component = custom.component;
        return row;
    }
};

} // namespace

QList<SettingsItemRow> settingsItemRows(const SettingsCardBlock &card, int block, const SettingsItemSource &source)
{
    QList<SettingsItemRow> rows;
    for (qsizetype i = 0; i < card.items.size(); ++i) {
        const SettingsItem &item = card.items.at(i);
        // An item without a visibility provider counts as visible.
        if (const Provider<bool> *visible = visibilityOf(item); visible && !source.flag(*visible))
            continue;
        SettingsItemRow row = std::visit(RowOf{source}, item);
        row.block = block;
        // The index counts hidden items: with the second of three hidden, the rows carry 0 and 2.
        // The third keeps number 2 when the second appears, so sameItem() still matches it.
        row.item = static_cast<int>(i);
        rows.append(row);
    }
    return rows;
}

QVariant SettingsItemRowsModel::data(const QModelIndex &index, int role) const
{
    if (!validIndex(index))
        return {};
    if (role == RowRole)
        return QVariant::fromValue(rowAt(index.row()));
    if (role == EntryRole)
        return QVariant::fromValue(parent());
    return {};
}

QHash<int, QByteArray> SettingsItemRowsModel::roleNames() const { return {{RowRole, "row"}, {EntryRole, "entry"}}; }

void SettingsItemRowsModel::setRows(const QList<SettingsItemRow> &rows)
{
    // Matching by kind and place rather than by full equality lets a toggle that flips from off to
    // on stay the same row, with only RowRole changed.
    syncRows(rows, [](const SettingsItemRow &a, const SettingsItemRow &b) { return a.sameItem(b); }, RowRole);
}

} // namespace korvo

#include "moc_settingsitemrow.cpp"
