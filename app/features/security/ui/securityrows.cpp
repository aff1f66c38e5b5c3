/*
 * Keeps one card's rows as a flat list and serves them to QML role by role. The rows arrive as a
 * complete list through setRows, which compares it with the held one and answers with no signal, a
 * dataChanged span or a model reset. Keys and types decide between the last two, so delegates
 * survive a new text but not a new structure.
 */
#include "features/security/ui/securityrows.h"

namespace korvo {

namespace {

SecurityRowsModel::RowType rowTypeOf(SecurityRow::Type type)
{
    // Without a default label a compiler can warn about a type missing here. `setting` leaves the
    // switch and shares the final return.
    switch (type) {
    case SecurityRow::Type::setting:
        break;
    case SecurityRow::Type::toggle:
        return SecurityRowsModel::SwitchRow;
    case SecurityRow::Type::heading:
        return SecurityRowsModel::HeadingRow;
    case SecurityRow::Type::spinner:
        return SecurityRowsModel::SpinnerRow;
    }
    return SecurityRowsModel::SettingRow;
}

// The type counts beside the key because a row can keep its key and turn from setting row into
// switch row, as the passkey sign-in row does once a passkey exists. That needs a reset.
bool sameKeys(const QList<SecurityRow> &a, const QList<SecurityRow> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).key != b.at(i).key || a.at(i).type != b.at(i).type)
            return false;
    }
    return true;
}

} // namespace

SecurityRowsModel::SecurityRowsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SecurityRowsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SecurityRowsModel::data(const QModelIndex &index, int role) const
{
    // Rejects an index that is invalid, out of range or from another model, which keeps the
    // m_rows.at below within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SecurityRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case KeyRole:
        return row.key;
    case TypeRole:
        return int(rowTypeOf(row.type));
    case SubtitleRole:
        return row.subtitle;
    case ValueRole:
        return row.value;
    case KindRole:
        return int(row.kind);
    case AttentionRole:
        return row.attention;
    case LeadingIconRole:
        return row.leadingIcon;
    case TappableRole:
        return row.tappable;
    case BusyRole:
        return row.busy;
    case PillRole:
        return row.pill;
    case SemanticLabelRole:
        return row.semanticLabel;
    case CheckedRole:
        return row.checked;
    case DividerBeforeRole:
        return row.dividerBefore;
    default:
        return {};
    }
}

QHash<int, QByteArray> SecurityRowsModel::roleNames() const
{
    return {
        {KeyRole, "rowKey"},
        {TypeRole, "rowType"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {ValueRole, "value"},
        {KindRole, "kind"},
        {AttentionRole, "attention"},
        {LeadingIconRole, "leadingIcon"},
        {TappableRole, "tappable"},
        {BusyRole, "busy"},
        {PillRole, "pill"},
        {SemanticLabelRole, "semanticLabel"},
        {CheckedRole, "checked"},
        {DividerBeforeRole, "dividerBefore"},
    };
}

void SecurityRowsModel::setRows(QList<SecurityRow> rows)
{
    // Compares every field, so an unchanged list costs QML nothing.
    if (rows == m_rows)
        return;
    if (sameKeys(rows, m_rows)) {
        const qsizetype count = rows.size();
        qsizetype first = -1;
        qsizetype last = -1;
        // Finds the outermost changed rows: if rows 1 and 3 of five differ, first is 1 and last is
        // 3, and the one signal covers row 2 as well.
        for (qsizetype i = 0; i < count; ++i) {
            if (rows.at(i) == m_rows.at(i))
                continue;
            if (first < 0)
                first = i;
            last = i;
        }
        // Stored before the signal, since views read data() while handling it.
        m_rows = std::move(rows);
        if (first >= 0)
            Q_EMIT dataChanged(index(int(first)), index(int(last)));
        return;
    }
    // Taken before the move below, after which `rows` no longer has a dependable size.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

const SecurityRow *SecurityRowsModel::find(const QString &key) const
{
    // The first match wins if a key occurs twice. The pointer leads into m_rows, so don't keep it
    // across a setRows call.
    for (const SecurityRow &row : m_rows) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

void separateRows(QList<SecurityRow> &rows)
{
    // Writes false to the first row too, which clears an old flag after a reorder. Run it before
    // setRows, which compares and stores the flag.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].dividerBefore = i > 0;
}

} // namespace korvo

#include "moc_securityrows.cpp"
