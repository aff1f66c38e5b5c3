/*
 * Declares two list models that hand design tokens to QML as rows. Each is driven by one writable
 * property: setting it rebuilds the rows and emits the notify signal, and views then read the rows
 * through the roles. The rows are copies of the set's values, so they change only through the
 * setter.
 */
#pragma once

#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlotypography.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// Rows of the gallery's colour swatches: every colour role of a FernloColors
// set, in declared order, with its ARGB text.
class TokenSwatchModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY colorsChanged)

public:
    // Starts above Qt::UserRole to stay clear of Qt's own roles. A new role also needs an entry in
    // roleNames and a case in data.
    enum Role { NameRole = Qt::UserRole + 1, SwatchRole, HexRole };

    explicit TokenSwatchModel(QObject *parent = nullptr);

    [[nodiscard]] FernloColors colors() const { return m_colors; }
    // Setting an equal set again, once rows exist, neither resets the model nor emits
    // colorsChanged.
    void setColors(const FernloColors &colors);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void colorsChanged();

private:
    struct Row
    {
        QString name;
        QColor color;
        // False for an optional role the set lacks; color is still filled, but HexRole then gives
        // "none".
        bool present = true;
    };
    FernloColors m_colors;
    QList<Row> m_rows;
};

// Rows of the gallery's type ramp: every style of a FernloTypography set.
class TypeRampModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::FernloTypography typography READ typography WRITE setTypography NOTIFY typographyChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, StyleFontRole, DetailRole };

    explicit TypeRampModel(QObject *parent = nullptr);

    [[nodiscard]] FernloTypography typography() const { return m_typography; }
    void setTypography(const FernloTypography &typography);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void typographyChanged();

private:
    FernloTypography m_typography;
    // Property name and style, in declared order; empty until the first setTypography.
    QList<QPair<QString, FernloTextStyle>> m_rows;
};

} // namespace korvo::ds
