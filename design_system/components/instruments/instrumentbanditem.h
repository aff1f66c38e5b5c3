#pragma once

#include "design_system/components/instruments/instrumentbandpainter.h"
#include "design_system/motion/valueglide.h"
#include "design_system/components/instruments/instrumentreading.h"
#include "design_system/painters/imagepainteditem.h"

#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>


namespace korvo::ds {

// The band's track, segments, boundary marks and pegs. It reaches past the
// band's box on every side by margin(), so that the pegs beside the band
// are drawn. When its painter's track inputs or the band's size change it
// computes its frame once, and repaints only when that frame differs (a new
// value in the same segment often leaves the marks and pegs as they were).
class InstrumentBandTrackItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
public:
    explicit InstrumentBandTrackItem(QQuickItem *parent = nullptr);

    // How far the item reaches past the band's box for `geometry`.
    [[nodiscard]] static QPointF margin(const InstrumentBandGeometry &geometry);

    // Takes the painter and the band's size; repaints when either changed.
    void show(const InstrumentBandPainter &painter, QSizeF bandSize);
    [[nodiscard]] const InstrumentBandPainter &painter() const { return m_painter; }
    [[nodiscard]] const InstrumentBandTrackFrame &frame() const { return m_frame; }
    [[nodiscard]] int paintCount() const { return m_paints; }

    void paint(QPainter *painter) override;

private:
    InstrumentBandPainter m_painter;
    QSizeF m_bandSize;
    QPointF m_margin;
    InstrumentBandTrackFrame m_frame;
    bool m_shown = false;
    int m_paints = 0;
};

// The pointer with its keyline gap and caret, in a small box that moves
// with the pointer: a glide step moves the box and repaints nothing, except
// where the pointer or caret is held inside the band's ends.
class InstrumentBandPointerItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
public:
    explicit InstrumentBandPointerItem(QQuickItem *parent = nullptr);

    // Half the box's width around the pointer's x: room for the caret.
    [[nodiscard]] static double reach(const InstrumentBandGeometry &geometry);

    // The pointer as the band draws it (band coordinates); none hides it.
    void show(const std::optional<InstrumentBandPointerFrame> &frame, double pointerX,
              const InstrumentBandGeometry &geometry);
    // What the item paints, in its own coordinates.
    [[nodiscard]] const InstrumentBandPointerFrame &frame() const { return m_frame; }
    [[nodiscard]] int paintCount() const { return m_paints; }

    void paint(QPainter *painter) override;

private:
    InstrumentBandPointerFrame m_frame;
    int m_paints = 0;
};

// The thin scale under an instrument's value: a rounded track in the
// reading's coloured segments, boundary marks, a pointer at the value with a
// caret, and a peg past either end when the value is off the scale. When the
// reading's value changes on an unchanged scale the pointer glides to it
// (250 ms, ease-out cubic, on Qt's animation timer) and only the pointer
// moves; with animations disabled, a changed scale or a non-finite end it
// jumps. With no scale the box stays empty. InstrumentBand.qml binds the
// theme; C++ hosts set the reading with setReading().
class InstrumentBandItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Holds a korvo::ds::InstrumentReading; anything else means no reading.
    Q_PROPERTY(QVariant reading READ readingVariant WRITE setReadingVariant NOTIFY readingChanged)
    Q_PROPERTY(korvo::ds::InstrumentBandGeometry geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    // An invalid colour: the card surface.
    Q_PROPERTY(QColor surfaceColor READ surfaceColor WRITE setSurfaceColor NOTIFY surfaceColorChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloDataViz dataViz READ dataViz WRITE setDataViz NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloEffects effects READ effects WRITE setEffects NOTIFY themeChanged)
    // The measures and colours in force: the geometry adapted to the theme.
    Q_PROPERTY(korvo::ds::InstrumentBandGeometry themedGeometry READ themedGeometry NOTIFY themedGeometryChanged)
    Q_PROPERTY(korvo::ds::InstrumentBandPalette palette READ palette NOTIFY paletteChanged)
    Q_PROPERTY(double displayValue READ displayValue NOTIFY displayValueChanged)

public:
    explicit InstrumentBandItem(QQuickItem *parent = nullptr);
    ~InstrumentBandItem() override;

    [[nodiscard]] const std::optional<InstrumentReading> &reading() const { return m_reading; }
    void setReading(const std::optional<InstrumentReading> &reading);
    [[nodiscard]] QVariant readingVariant() const;
    void setReadingVariant(const QVariant &reading);
    [[nodiscard]] InstrumentBandGeometry geometry() const { return m_geometry; }
    void setGeometry(const InstrumentBandGeometry &geometry);
    [[nodiscard]] QColor surfaceColor() const { return m_surface.value_or(QColor()); }
    void setSurfaceColor(const QColor &color);
    [[nodiscard]] FernloColors colors() const { return m_colors; }
    void setColors(const FernloColors &colors);
    [[nodiscard]] FernloDataViz dataViz() const { return m_dataViz; }
    void setDataViz(const FernloDataViz &dataViz);
    [[nodiscard]] FernloEffects effects() const { return m_effects; }
    void setEffects(const FernloEffects &effects);

    [[nodiscard]] InstrumentBandGeometry themedGeometry() const { return m_themedGeometry; }
    [[nodiscard]] InstrumentBandPalette palette() const { return m_palette; }
    // The value the pointer shows now, possibly mid-glide.
    [[nodiscard]] double displayValue() const { return m_display; }
    [[nodiscard]] bool isGliding() const;
    // What is drawn now.
    [[nodiscard]] InstrumentBandPainter painter() const;
    [[nodiscard]] InstrumentBandTrackItem *trackItem() const { return m_track; }
    [[nodiscard]] InstrumentBandPointerItem *pointerItem() const { return m_pointer; }

Q_SIGNALS:
    void readingChanged();
    void geometryChanged();
    void surfaceColorChanged();
    void themeChanged();
    void themedGeometryChanged();
    void paletteChanged();
    void displayValueChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    [[nodiscard]] bool animationsDisabled() const;
    void setDisplay(double display);
    void restyle();
    void sync();

    std::optional<InstrumentReading> m_reading;
    InstrumentBandGeometry m_geometry = InstrumentBandGeometry::tileOther();
    std::optional<QColor> m_surface;
    FernloColors m_colors = FernloColors::dark();
    FernloDataViz m_dataViz = FernloDataViz::forAppearance(AppearanceMode::dark);
    FernloEffects m_effects = FernloEffects::forAppearance(AppearanceMode::dark);
    InstrumentBandGeometry m_themedGeometry;
    InstrumentBandPalette m_palette;
    double m_display = 0.0;
    ValueGlide *m_glide = nullptr;
    InstrumentBandTrackItem *m_track = nullptr;
    InstrumentBandPointerItem *m_pointer = nullptr;
};

} // namespace korvo::ds
