/*
 * Two list models that show a token set in QML without naming each of its members. A setter walks
 * the gadget's meta-object, copies the properties of one type into rows inside a model reset, and
 * then emits its change signal. rowCount and data answer from those rows alone, so a new property
 * of the matching type becomes a row with no change to the loops here.
 */
#include "tokenswatchmodels.h"

#include <QMetaProperty>

using namespace Qt::StringLiterals;

namespace korvo::ds {

TokenSwatchModel::TokenSwatchModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void TokenSwatchModel::setColors(const FernloColors &colors)
{
    // The row check lets the first call through even when the given set equals the default-built
    // one; without it the model would stay empty.
    if (colors == m_colors && !m_rows.isEmpty())
        return;
    beginResetModel();
    m_colors = colors;
    m_rows.clear();
    const QMetaObject &mo = FernloColors::staticMetaObject;
    // Starting at propertyOffset skips properties inherited from a base gadget.
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
        const QMetaProperty p = mo.property(i);
        if (p.metaType() != QMetaType::fromType<QColor>())
            continue;
        const QString name = QString::fromLatin1(p.name());
        bool present = true;
        // These two roles can be absent from a set. Their rows are kept, so the list has the same
        // length for each set, and data gives "none" as the hex text.
        if (name == u"highlight"_s)
            present = m_colors.hasHighlight();
        else if (name == u"accentTint"_s)
            present = m_colors.hasAccentTint();
        m_rows.append(Row{name, p.readOnGadget(&m_colors).value<QColor>(), present});
    }
    endResetModel();
    Q_EMIT colorsChanged();
}

int TokenSwatchModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent must report 0.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant TokenSwatchModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return row.name;
    case SwatchRole:
        return row.color;
    case HexRole:
        if (!row.present)
            return u"none"_s;
        // rgba puts alpha in the top byte, and padding restores leading zeros: red with alpha 0
        // becomes "ff0000", then "00ff0000", then 0x00FF0000. Only the digits are upper-cased, so
        // the x stays small.
        return u"0x"_s + QString::number(row.color.rgba(), 16).rightJustified(8, u'0').toUpper();
    default:
        return {};
    }
}

QHash<int, QByteArray> TokenSwatchModel::roleNames() const
{
    // Delegates read the rows by these names, so renaming one breaks the QML that uses it.
    return {{NameRole, "name"}, {SwatchRole, "swatch"}, {HexRole, "hex"}};
}

TypeRampModel::TypeRampModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void TypeRampModel::setTypography(const FernloTypography &typography)
{
    // As in setColors, an empty row list forces the first build even for an equal set.
    if (typography == m_typography && !m_rows.isEmpty())
        return;
    beginResetModel();
    m_typography = typography;
    m_rows.clear();
    const QMetaObject &mo = FernloTypography::staticMetaObject;
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
        const QMetaProperty p = mo.property(i);
        if (p.metaType() != QMetaType::fromType<FernloTextStyle>())
            continue;
        m_rows.append({QString::fromLatin1(p.name()), p.readOnGadget(&m_typography).value<FernloTextStyle>()});
    }
    endResetModel();
    Q_EMIT typographyChanged();
}

int TypeRampModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant TypeRampModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const auto &[name, style] = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return name;
    case StyleFontRole:
        return style.font();
    case DetailRole:
        // Up to four significant digits without trailing zeros: size 13.5 with weight 600 gives
        // "13.5 / 600", and size 17 gives "17 / 600".
        return u"%1 / %2"_s.arg(style.fontSize, 0, 'g', 4).arg(style.fontWeight);
    default:
        return {};
    }
}

QHash<int, QByteArray> TypeRampModel::roleNames() const
{
    return {{NameRole, "name"}, {StyleFontRole, "styleFont"}, {DetailRole, "detail"}};
}

} // namespace korvo::ds

#include "moc_tokenswatchmodels.cpp"
