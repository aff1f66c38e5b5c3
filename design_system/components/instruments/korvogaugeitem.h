#pragma once

#include "design_system/components/instruments/korvogaugepainter.h"
#include "design_system/motion/valueglide.h"
#include "design_system/painters/imagepainteditem.h"

#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>


namespace korvo::ds {

// The gauge's face: bands, ticks, track, texts, end labels and chevron.
// Painted when the face changes, never on a glide step.
class KorvoGaugeFaceItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
public:
    explicit KorvoGaugeFaceItem(QQuickItem *parent = nullptr);
    void show(const KorvoGaugeFace &face);
    [[nodiscard]] int paintCount() const { return m_paints; }
    void paint(QPainter *painter) override;

private:
    KorvoGaugeFace m_face;
    int m_paints = 0;
};

// The value arc alone, in the ring's square: a glide step repaints this
// small texture (one stroked arc) and nothing else.
class KorvoGaugeArcItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
public:
    explicit KorvoGaugeArcItem(QQuickItem *parent = nullptr);
    void show(const std::optional<GaugeArc> &arc, const QRectF &ringBox);
    [[nodiscard]] const std::optional<GaugeArc> &arc() const { return m_arc; }
    [[nodiscard]] int paintCount() const { return m_paints; }
    void paint(QPainter *painter) override;

private:
    std::optional<GaugeArc> m_arc;
    int m_paints = 0;
};

// The radial gauge: a 270° ring open at the bottom with the threshold bands
// outside, the value arc on an inner track, the value and unit in the middle
// (or beside a small ring when the space is low) and the scale's ends under
// it. A new value glides in 250 ms on an ease-out cubic from the value shown
// (on Qt's animation timer), or jumps when animations are disabled.
// KorvoGauge.qml binds the theme.
class KorvoGaugeItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(QString valueText READ valueText WRITE setValueText NOTIFY inputsChanged)
    Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY inputsChanged)
    Q_PROPERTY(double min READ min WRITE setMin NOTIFY inputsChanged)
    Q_PROPERTY(double max READ max WRITE setMax NOTIFY inputsChanged)
    // A list of {from, to, color} maps.
    Q_PROPERTY(QVariantList bands READ bandsVariant WRITE setBandsVariant NOTIFY inputsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::GaugeStateNs::GaugeState state READ state WRITE setState NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::GaugePaletteNs::GaugePalette palette READ palette WRITE setPalette NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::KorvoGaugeSizeNs::KorvoGaugeSize size READ sizeClass WRITE setSizeClass NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloDataViz dataViz READ dataViz WRITE setDataViz NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloTypography type READ type WRITE setType NOTIFY themeChanged)
    Q_PROPERTY(QString spokenValue READ spokenValue NOTIFY inputsChanged)
    Q_PROPERTY(double displayValue READ displayValue NOTIFY displayValueChanged)

public:
    explicit KorvoGaugeItem(QQuickItem *parent = nullptr);
    ~KorvoGaugeItem() override;

    [[nodiscard]] const KorvoGaugeInputs &inputs() const { return m_inputs; }
    // All inputs at once; acts only on real changes.
    void setInputs(const KorvoGaugeInputs &inputs);

    [[nodiscard]] double value() const { return m_inputs.value; }
    void setValue(double value);
    [[nodiscard]] QString valueText() const { return m_inputs.valueText; }
    void setValueText(const QString &text);
    [[nodiscard]] QString unit() const { return m_inputs.unit; }
    void setUnit(const QString &unit);
    [[nodiscard]] double min() const { return m_inputs.min; }
    void setMin(double min);
    [[nodiscard]] double max() const { return m_inputs.max; }
    void setMax(double max);
    [[nodiscard]] QVariantList bandsVariant() const;
    void setBandsVariant(const QVariantList &bands);
    [[nodiscard]] QColor color() const { return m_inputs.color; }
    void setColor(const QColor &color);
    [[nodiscard]] GaugeState state() const { return m_inputs.state; }
    void setState(GaugeState state);
    [[nodiscard]] GaugePalette palette() const { return m_inputs.palette; }
    void setPalette(GaugePalette palette);
    [[nodiscard]] KorvoGaugeSize sizeClass() const { return m_inputs.size; }
    void setSizeClass(KorvoGaugeSize size);
    [[nodiscard]] QString title() const { return m_inputs.title; }
    void setTitle(const QString &title);

    [[nodiscard]] FernloColors colors() const { return m_theme.colors; }
    void setColors(const FernloColors &colors);
    [[nodiscard]] FernloDataViz dataViz() const { return m_theme.dataViz; }
    void setDataViz(const FernloDataViz &dataViz);
    [[nodiscard]] FernloTypography type() const { return m_theme.type; }
    void setType(const FernloTypography &type);

    [[nodiscard]] QString spokenValue() const { return gaugeSpokenValue(m_inputs); }
    // The value the arc shows now, possibly mid-glide.
    [[nodiscard]] double displayValue() const { return m_display; }
    [[nodiscard]] bool isGliding() const;
    [[nodiscard]] const KorvoGaugeFace &face() const { return m_face; }
    [[nodiscard]] int measureCount() const { return m_measures.misses(); }
    [[nodiscard]] KorvoGaugeFaceItem *faceItem() const { return m_faceItem; }
    [[nodiscard]] KorvoGaugeArcItem *arcItem() const { return m_arcItem; }

    // The width the one-line micro form needs at `context`.
    Q_INVOKABLE [[nodiscard]] double minInlineWidth(const QString &unit, const QString &valueText) const;

Q_SIGNALS:
    void inputsChanged();
    void themeChanged();
    void displayValueChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    [[nodiscard]] bool animationsDisabled() const;
    void setDisplay(double display);
    void rebuild();
    void syncArc();

    KorvoGaugeInputs m_inputs;
    KorvoGaugeTheme m_theme;
    KorvoGaugeFace m_face;
    GaugeMeasureCache m_measures;
    double m_display = 0;
    ValueGlide *m_glide = nullptr;
    KorvoGaugeFaceItem *m_faceItem = nullptr;
    KorvoGaugeArcItem *m_arcItem = nullptr;
};

} // namespace korvo::ds
