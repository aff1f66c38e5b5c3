/*
 * Serves the developer readings to QML as a flat list model. setRows compares the new rows with
 * the held ones: if keys and kinds match in order, only the rows that differ are replaced and
 * announced, otherwise the whole model is reset. Role reads convert a row's facts, segments and
 * safety family into types QML can use.
 */
#include "features/dashboards/ui/devreadingrows.h"

namespace korvo {

namespace {

// The kind counts as part of a row's identity: a key that switches between note and reading makes
// the lists differ and leads to a reset, even though the key itself stayed.
bool devSameKeys(const QList<DevReadingRow> &a, const QList<DevReadingRow> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).key != b.at(i).key || a.at(i).kind != b.at(i).kind)
            return false;
    }
    return true;
}

template<typename Item, typename T>
QList<Item> devItems(const QList<T> &values)
{
    QList<Item> items;
    items.reserve(values.size());
    for (const T &value : values)
        items.append(Item::of(value));
    return items;
}

// Neutral is also the result for a value outside the enumerators, as the return sits after the
// switch.
DevReadingRows::Family devFamilyOf(SafetyFamily family)
{
    switch (family) {
    case SafetyFamily::alarm: return DevReadingRows::Alarm;
    case SafetyFamily::warning: return DevReadingRows::Warning;
    case SafetyFamily::neutral: break;
    }
    return DevReadingRows::Neutral;
}

} // namespace

DevReadingRows::DevReadingRows(QObject *parent)
    : QAbstractListModel(parent)
{
}

int DevReadingRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DevReadingRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DevReadingRow &row = m_rows.at(index.row());
    switch (role) {
    case KeyRole: return row.key;
    case DashboardRole: return row.dashboard;
    case IsNoteRole: return row.kind == DevReadingRow::Kind::note;
    case StatusRole: return int(row.status);
    case NoteRole: return row.note;
    case Qt::DisplayRole:
    case TitleRole: return row.title;
    case PanelTypeRole: return row.panelType;
    case TextRole: return row.text;
    case FamilyRole: return int(devFamilyOf(row.family));
    case FamilyColorRole: return row.familyColor;
    // The item list is built anew on each read of this role, and again for the segments below.
    case FactsRole: return QVariant::fromValue(devItems<DevReadingFactItem>(row.facts));
    case SegmentsRole: return QVariant::fromValue(devItems<DevReadingSegmentItem>(row.segments));
    default: return {};
    }
}

QHash<int, QByteArray> DevReadingRows::roleNames() const
{
    return {{KeyRole, "key"},           {DashboardRole, "dashboard"}, {IsNoteRole, "isNote"},
            {StatusRole, "status"},     {NoteRole, "note"},           {TitleRole, "title"},
            {PanelTypeRole, "panelType"}, {TextRole, "text"},         {FamilyRole, "family"}, {FamilyColorRole, "familyColor"},
            {FactsRole, "facts"},       {SegmentsRole, "segments"}};
}

void DevReadingRows::setRows(QList<DevReadingRow> rows)
{
    // Matching keys imply equal sizes, so the index i is valid in both lists. Two empty lists also
    // match and emit nothing.
    if (devSameKeys(m_rows, rows)) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (m_rows.at(i) == rows.at(i))
                continue;
            // The row has to be stored before dataChanged goes out, because views read it back
            // through data() in response. Without a role list the signal covers all roles.
            m_rows[i] = std::move(rows[i]);
            const QModelIndex at = index(int(i));
            Q_EMIT dataChanged(at, at);
        }
        return;
    }
    // Taken before the move below, which leaves `rows` without its old contents. If 4 rows are
    // replaced by 4 with other keys, the model resets but countChanged stays silent.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // Sent after the reset has ended, so a binding on `count` reads the new size.
    if (countChanges)
        Q_EMIT countChanged();
}

} // namespace korvo
