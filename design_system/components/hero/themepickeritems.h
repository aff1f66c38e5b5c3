#pragma once

#include "design_system/components/hero/themepicker.h"
#include "design_system/painters/imagepainteditem.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// One cell's choice as QML reads it: the mode (an AppearanceMode, as an int),
// its key name, the label, the assistive label and the caption ("" for none).
class ThemePickerCellChoice
{
    Q_GADGET
    QML_VALUE_TYPE(themePickerCellChoice)
    Q_PROPERTY(int mode MEMBER mode CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString semanticLabel MEMBER semanticLabel CONSTANT)
    Q_PROPERTY(QString caption MEMBER caption CONSTANT)

public:
    int mode = 0;
    QString name;
    QString label;
    QString semanticLabel;
    QString caption;
    friend bool operator==(const ThemePickerCellChoice &, const ThemePickerCellChoice &) = default;
};

// The painted miniature of one mode (the split scene for system). It
// repaints only when its scene spec changes.
class ThemeSceneItem : public korvo::ds::ImagePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::AppearanceModeNs::AppearanceMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY modeChanged)
public:
    explicit ThemeSceneItem(QQuickItem *parent = nullptr);
    [[nodiscard]] AppearanceMode mode() const { return m_mode; }
    void setMode(AppearanceMode mode);
    [[nodiscard]] double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void modeChanged();

private:
    AppearanceMode m_mode = AppearanceMode::dark;
    double m_cornerRadius = 0;
};

// Lays the picker's four cells (its children, in order) out for its width:
// 4, 2 or 1 columns, equal widths with gaps, each row as tall as its
// tallest cell. The cells read `vertical` and the scene size from it.
class ThemePickerLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::FernloTypography type READ type WRITE setType NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloSpacing spacing READ spacing WRITE setSpacing NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloElevation elevation READ elevation WRITE setElevation NOTIFY inputsChanged)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY inputsChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(bool vertical READ vertical NOTIFY layoutChanged)
    Q_PROPERTY(double sceneWidth READ sceneWidth NOTIFY layoutChanged)
    Q_PROPERTY(double sceneHeight READ sceneHeight NOTIFY layoutChanged)
    // The choices in display order.
    Q_PROPERTY(QList<korvo::ds::ThemePickerCellChoice> choices READ choices CONSTANT)

public:
    explicit ThemePickerLayout(QQuickItem *parent = nullptr);

    [[nodiscard]] FernloTypography type() const { return m_type; }
    void setType(const FernloTypography &type);
    [[nodiscard]] FernloSpacing spacing() const { return m_spacing; }
    void setSpacing(const FernloSpacing &spacing);
    [[nodiscard]] FernloElevation elevation() const { return m_elevation; }
    void setElevation(const FernloElevation &elevation);
    [[nodiscard]] double textScale() const { return m_textScale; }
    void setTextScale(double scale);

    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] bool vertical() const { return m_columns == 4; }
    [[nodiscard]] double sceneWidth() const { return m_scene.width(); }
    [[nodiscard]] double sceneHeight() const { return m_scene.height(); }
    [[nodiscard]] const ThemePickerMetrics &metrics() const { return m_metrics; }
    [[nodiscard]] static QList<ThemePickerCellChoice> choices();

    void layoutNow();

Q_SIGNALS:
    void inputsChanged();
    void layoutChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;

private:
    void remeasure();

    FernloTypography m_type = FernloTypography::scaled(1.0);
    FernloSpacing m_spacing;
    FernloElevation m_elevation;
    double m_textScale = 1.0;
    ThemePickerMetrics m_metrics;
    int m_columns = 4;
    QSizeF m_scene;
};

} // namespace korvo::ds
