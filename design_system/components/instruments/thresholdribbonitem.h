#pragma once

#include "design_system/components/instruments/thresholdribbonpainter.h"
#include "design_system/motion/valueglide.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlodataviz.h"
#include "design_system/tokens/fernloeffects.h"
#include "design_system/tokens/fernlotypography.h"
#include "design_system/painters/imagepainteditem.h"

#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>


namespace korvo::ds {

// The ribbon's 12-px strip; it repaints only when its painter says so. It
// reaches past the strip by kNeedleReach on either side, where the needle
// and its dot stand out at the ends.
class ThresholdRibbonStripItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
public:
    static constexpr double kNeedleReach = 3;
    explicit ThresholdRibbonStripItem(QQuickItem *parent = nullptr);
    void show(const ThresholdRibbonPainter &painter);
    [[nodiscard]] const std::optional<ThresholdRibbonPainter> &painter() const { return m_painter; }
    [[nodiscard]] int paintCount() const { return m_paints; }
    void paint(QPainter *painter) override;

private:
    std::optional<ThresholdRibbonPainter> m_painter;
    int m_paints = 0;
};

// The labels under the strip, placed at their values.
class ThresholdRibbonLabelsItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
public:
    explicit ThresholdRibbonLabelsItem(QQuickItem *parent = nullptr);
    void show(const RibbonLabelRow &row, const QFont &font);
    [[nodiscard]] const RibbonLabelRow &row() const { return m_row; }
    void paint(QPainter *painter) override;

private:
    RibbonLabelRow m_row;
    QFont m_font;
};

// Where a value stands among threshold bands: the bands on a rounded strip,
// the band holding the value at full strength (the others dimmed in the
// dark appearance), a needle that glides to each new value (250 ms, ease-out
// cubic; jumps when either end is not finite or animations are disabled),
// and optional labels under it. Only the needle moves; ThresholdRibbon.qml
// binds the theme.
class ThresholdRibbonItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY inputsChanged)
    // A list of {from, to, color} maps; ends may be infinite.
    Q_PROPERTY(QVariantList bands READ bandsVariant WRITE setBandsVariant NOTIFY inputsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputsChanged)
    Q_PROPERTY(QList<double> marks READ marks WRITE setMarks NOTIFY inputsChanged)
    // A list of {value, text, color?} maps.
    Q_PROPERTY(QVariantList labels READ labelsVariant WRITE setLabelsVariant NOTIFY inputsChanged)
    Q_PROPERTY(QString semanticLabel READ semanticLabel WRITE setSemanticLabel NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloDataViz dataViz READ dataViz WRITE setDataViz NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloEffects effects READ effects WRITE setEffects NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloTypography type READ type WRITE setType NOTIFY themeChanged)
    Q_PROPERTY(double displayValue READ displayValue NOTIFY displayValueChanged)

public:
    explicit ThresholdRibbonItem(QQuickItem *parent = nullptr);
    ~ThresholdRibbonItem() override;

    [[nodiscard]] double value() const { return m_value; }
    void setValue(double value);
    [[nodiscard]] const QList<GaugeBand> &bands() const { return m_bands; }
    void setBands(const QList<GaugeBand> &bands);
    [[nodiscard]] QVariantList bandsVariant() const;
    void setBandsVariant(const QVariantList &bands);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] QList<double> marks() const { return m_marks; }
    void setMarks(const QList<double> &marks);
    [[nodiscard]] const QList<RibbonLabel> &labels() const { return m_labels; }
    void setLabels(const QList<RibbonLabel> &labels);
    [[nodiscard]] QVariantList labelsVariant() const;
    void setLabelsVariant(const QVariantList &labels);
    [[nodiscard]] QString semanticLabel() const { return m_semanticLabel; }
    void setSemanticLabel(const QString &label);

    [[nodiscard]] FernloColors colors() const { return m_colors; }
    void setColors(const FernloColors &colors);
    [[nodiscard]] FernloDataViz dataViz() const { return m_dataViz; }
    void setDataViz(const FernloDataViz &dataViz);
    [[nodiscard]] FernloEffects effects() const { return m_effects; }
    void setEffects(const FernloEffects &effects);
    [[nodiscard]] FernloTypography type() const { return m_type; }
    void setType(const FernloTypography &type);

    [[nodiscard]] double displayValue() const { return m_display; }
    [[nodiscard]] bool isGliding() const;
    [[nodiscard]] ThresholdRibbonPainter painter() const;
    [[nodiscard]] ThresholdRibbonStripItem *stripItem() const { return m_strip; }
    [[nodiscard]] ThresholdRibbonLabelsItem *labelsItem() const { return m_labelRow; }

Q_SIGNALS:
    void inputsChanged();
    void themeChanged();
    void displayValueChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    [[nodiscard]] bool animationsDisabled() const;
    void setDisplay(double display);
    void rebuild();

    double m_value = std::numeric_limits<double>::quiet_NaN();
    QList<GaugeBand> m_bands;
    QColor m_color;
    QList<double> m_marks;
    QList<RibbonLabel> m_labels;
    QString m_semanticLabel;
    FernloColors m_colors = FernloColors::dark();
    FernloDataViz m_dataViz = FernloDataViz::forAppearance(AppearanceMode::dark);
    FernloEffects m_effects = FernloEffects::forAppearance(AppearanceMode::dark);
    FernloTypography m_type = FernloTypography::scaled(1.0);
    double m_display = std::numeric_limits<double>::quiet_NaN();
    ValueGlide *m_glide = nullptr;
    ThresholdRibbonStripItem *m_strip = nullptr;
    ThresholdRibbonLabelsItem *m_labelRow = nullptr;
};

} // namespace korvo::ds
