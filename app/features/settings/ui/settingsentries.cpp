/*
 * Turns settings sections into lists of entry data for the hub, the index and a section's own
 * page, and keeps live QObject entries in step with such lists. Visibility and summaries are asked
 * of a SettingsEntrySource, so the list functions hold no state of their own. syncSettingsEntries
 * then compares keys to choose between updating objects and replacing them, and a card's rows pass
 * through it one level down. Actions run the other way, from an entry to a parent that implements
 * SettingsItemActions.
 */
#include "settingsentries.h"

#include "routing/settingsregistry.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kOnHub = u"onHub"_s;
const QString kInIndex = u"inIndex"_s;
const QString kOnPage = u"onPage"_s;

SettingsEntryData sectionRow(const SettingsSection &section, const SettingsEntrySource &source,
                             const QString &placement, bool selected)
{
    // A section without a summary provider gets a default summary, so its value may be empty but
    // the row is still made.
    const SettingsSummary summary = source.summaryOf(section);
    SettingsEntryData row;
    row.kind = SettingsEntryKind::Row;
    row.sectionId = section.id;
    row.placement = placement;
    row.selected = selected;
    row.title = section.title;
    row.icon = static_cast<int>(section.icon);
    row.value = summary.text.value_or(QString());
    row.attention = summary.attention;
    return row;
}

// The view of a custom block; none for a card block, which the hub and the
// index do not draw inline yet.
QUrl componentOf(const SettingsBlock &block)
{
    return block.custom() ? block.custom()->component : QUrl();
}

// The first visible block of an identity section in its host.
std::optional<SettingsEntryData> identityEntry(const SettingsSection &section, const SettingsEntrySource &source,
                                               const QString &placement, bool selected)
{
    // Without a visible block an identity section leaves no entry, unlike sectionRow, which does
    // not look at the blocks.
    const QList<SettingsBlock> blocks = source.visibleBlocks(section);
    if (blocks.isEmpty())
        return std::nullopt;
    SettingsEntryData entry;
    entry.kind = SettingsEntryKind::Identity;
    entry.sectionId = section.id;
    entry.component = componentOf(blocks.first());
    entry.column = blocks.first().column;
    entry.placement = placement;
    entry.selected = selected;
    return entry;
}

// Walks the groups in order with the sections of each, skipping empty groups.
template<typename F>
void forEachGroup(const QList<SettingsSection> &sections, F fn)
{
    // Groups come out in the order of the enum's numbers, and sections keep their incoming order
    // within a group. A group numbered at or above the count would be left out, sections included.
    for (int g = 0; g < kSettingsGroupCount; ++g) {
        const auto group = static_cast<SettingsGroup>(g);
        QList<SettingsSection> members;
        for (const SettingsSection &section : sections) {
            if (section.group == group)
                members.append(section);
        }
        if (!members.isEmpty())
            fn(group, members);
    }
}

} // namespace

// Tells whether an existing object can stand for new data. Title, value and selection are left
// out, so they change in place without a new object. A quick block has an empty label: its key
// ends in "||all" with the extra row and in "|" without it.
QString SettingsEntryData::key() const
{
    // A quick block that gains or loses its extra row is made again.
    return QString::number(kind) + u'|' + sectionId + u'|' + component.toString() + u'|' + label
        + (extraRowTitle.isEmpty() ? QString() : u"|all"_s);
}

// Keeps the blocks' order, which matters because the hub and the index draw only the first one
// kept. A block without a visibility provider stays.
QList<SettingsBlock> SettingsEntrySource::visibleBlocks(const SettingsSection &section) const
{
    QList<SettingsBlock> kept;
    for (const SettingsBlock &block : section.blocks) {
        if (!block.visible || visible(*block.visible))
            kept.append(block);
    }
    return kept;
}

SettingsSummary SettingsEntrySource::summaryOf(const SettingsSection &section) const
{
    return section.summary ? summary(*section.summary) : SettingsSummary{};
}

// "Appearance" gives "All appearance settings".
QString settingsAllRowTitle(const QString &sectionTitle) { return u"All "_s + sectionTitle.toLower() + u" settings"_s; }

QList<SettingsEntryData> settingsHubEntries(const QList<SettingsSection> &sections, const SettingsEntrySource &source)
{
    QList<SettingsEntryData> entries;
    forEachGroup(sections, [&](SettingsGroup group, const QList<SettingsSection> &members) {
        if (group == SettingsGroup::identity) {
            for (const SettingsSection &section : members) {
                if (auto entry = identityEntry(section, source, kOnHub, false))
                    entries.append(*entry);
            }
            return;
        }
        SettingsEntryData card;
        card.kind = SettingsEntryKind::Card;
        card.label = settingsGroupLabel(group).value_or(QString());
        card.caption = settingsGroupCaption(group).value_or(QString());
        for (const SettingsSection &section : members) {
            if (!section.quick) {
                card.rows.append(sectionRow(section, source, kOnHub, false));
                continue;
            }
            const QList<SettingsBlock> blocks = source.visibleBlocks(section);
            if (blocks.isEmpty())
                continue;
            SettingsEntryData quick;
            quick.kind = SettingsEntryKind::Quick;
            quick.sectionId = section.id;
            quick.component = componentOf(blocks.first());
            quick.placement = kOnHub;
            quick.title = section.title;
            // A single visible block is all there is to show; from the second on, the hub needs a
            // row that leads to the rest.
            if (blocks.size() > 1)
                quick.extraRowTitle = settingsAllRowTitle(section.title);
            // Goes in while the group's card is still being filled, so a quick block stands above
            // that card even when its section comes after a plain one.
            entries.append(quick);
        }
        // A group made up of quick sections alone would otherwise leave an empty card.
        if (!card.rows.isEmpty())
            entries.append(card);
    });
    return entries;
}

QList<SettingsEntryData> settingsIndexEntries(const QList<SettingsSection> &sections, const QString &selectedId,
                                              const SettingsEntrySource &source)
{
    QList<SettingsEntryData> entries;
    forEachGroup(sections, [&](SettingsGroup group, const QList<SettingsSection> &members) {
        if (group == SettingsGroup::identity) {
            for (const SettingsSection &section : members) {
                if (auto entry = identityEntry(section, source, kInIndex, section.id == selectedId))
                    entries.append(*entry);
            }
            return;
        }
        SettingsEntryData label;
        label.kind = SettingsEntryKind::Label;
        label.label = settingsGroupLabel(group).value_or(QString()).toUpper();
        label.caption = settingsGroupCaption(group).value_or(QString());
        // Needs no check for an empty group: forEachGroup skips those, and each member below
        // yields a row, quick sections included.
        entries.append(label);
        for (const SettingsSection &section : members)
            entries.append(sectionRow(section, source, kInIndex, section.id == selectedId));
    });
    return entries;
}

QList<SettingsEntryData> settingsBodyEntries(const SettingsSection &section, const SettingsEntrySource &source)
{
    QList<SettingsEntryData> entries;
    int index = 0;
    const SettingsItemSource items{source.visible, source.summary, source.text};
    for (const SettingsBlock &block : section.blocks) {
        // Counts hidden blocks too, so a label, and with it the key, stays the same when an
        // earlier block comes or goes: with the first of three hidden, the others are still "2"
        // and "3".
        ++index;
        if (block.visible && !source.visible(*block.visible))
            continue;
        SettingsEntryData entry;
        entry.kind = block.card() ? SettingsEntryKind::CardBlock : SettingsEntryKind::Block;
        entry.sectionId = section.id;
        entry.component = componentOf(block);
        entry.column = block.column;
        entry.placement = kOnPage;
        entry.label = QString::number(index); // two blocks may share a component
        if (const SettingsCardBlock *card = block.card()) {
            entry.title = card->title;
            // Passes the block's zero-based place among all blocks, so the card labelled "3"
            // passes 2.
            entry.items = settingsItemRows(*card, index - 1, items);
        }
        entries.append(entry);
    }
    return entries;
}

SettingsEntry::SettingsEntry(SettingsEntryData data, QObject *parent)
    : QObject(parent)
    , m_data(std::move(data))
    , m_items(new SettingsItemRowsModel(this))
{
    // The rows become children of this entry and are destroyed with it. The result is ignored
    // because nothing can be connected to a signal during construction.
    syncSettingsEntries(m_rows, m_data.rows, this);
    m_items->setRows(m_data.items);
}

void SettingsEntry::update(const SettingsEntryData &data)
{
    // Equal data ends here, so an unchanged entry sends no signal and its bindings are left alone.
    if (data == m_data)
        return;
    m_data = data;
    // Announced only when the row objects were replaced; a row updated in place sends its own
    // signal.
    if (syncSettingsEntries(m_rows, m_data.rows, this))
        Q_EMIT rowsChanged();
    m_items->setRows(m_data.items);
    Q_EMIT changed();
}

// Passes the change to the parent. Without a parent that implements SettingsItemActions the cast
// gives null and the call has no effect; activate then answers with an empty string.
void SettingsEntry::toggle(const SettingsItemRow &row, bool value)
{
    if (auto *actions = dynamic_cast<SettingsItemActions *>(parent()))
        actions->toggleItem(row, value);
}

QString SettingsEntry::activate(const SettingsItemRow &row, QQuickItem *view)
{
    auto *actions = dynamic_cast<SettingsItemActions *>(parent());
    return actions ? actions->activateItem(row, view) : QString();
}

QList<QObject *> SettingsEntry::rows() const
{
    QList<QObject *> list;
    for (SettingsEntry *row : m_rows)
        list.append(row);
    return list;
}

// Brings `entries` in line with `data` and answers whether the objects were replaced. Keys are
// compared place by place, so a mere change of order replaces them all, while matching keys keep
// the objects that QML is bound to.
bool syncSettingsEntries(QList<SettingsEntry *> &entries, const QList<SettingsEntryData> &data, QObject *owner)
{
    // A different size skips the loop, so at(i) never runs past the end of the shorter list.
    bool sameKeys = entries.size() == data.size();
    for (qsizetype i = 0; sameKeys && i < data.size(); ++i)
        sameKeys = entries.at(i)->data().key() == data.at(i).key();
    if (sameKeys) {
        for (qsizetype i = 0; i < data.size(); ++i)
            entries.at(i)->update(data.at(i));
        return false;
    }
    // The old objects may still be bound in QML until it sees the new list.
    for (SettingsEntry *entry : std::as_const(entries))
        entry->deleteLater();
    // Drops only the pointers; the objects live until the event loop handles their deletion.
    entries.clear();
    for (const SettingsEntryData &item : data)
        entries.append(new SettingsEntry(item, owner));
    // Tells the caller to announce the new list, as update does with rowsChanged.
    return true;
}

} // namespace korvo

#include "moc_settingsentries.cpp"
