#pragma once

// The small painted mark that tells an instrument family by shape as well as
// colour: an upward triangle for warning, an octagon for alarm, nothing for
// neutral. Tiles set it on the text baseline in front of their limit word.

#include "design_system/components/instruments/instrumentenums.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernloeffects.h"
#include "design_system/painters/imagepainteditem.h"

#include <QColor>
#include <QPainterPath>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QPainter;

namespace korvo::ds {

enum class SeverityGlyphShape { triangle, octagon };

// The shape of a family; none for neutral.
[[nodiscard]] std::optional<SeverityGlyphShape> severityGlyphShape(InstrumentFamily family);
// The family's colour: critical text for alarm, warning text otherwise.
[[nodiscard]] QColor severityGlyphColor(InstrumentFamily family, const FernloColors &colors);
// Outlined where the critical emphasis has neither glow nor fill (high contrast).
[[nodiscard]] bool severityGlyphOutlined(const FernloEffects &effects);

class SeverityGlyphPainter {
public:
    static constexpr double kStrokeWidth = 1.5;

    SeverityGlyphPainter(SeverityGlyphShape shape, QColor color, bool outline);

    // The closed outline of the shape in a box of `size`, inset on every side.
    [[nodiscard]] static QPainterPath pathFor(SeverityGlyphShape shape, QSizeF size, double inset);
    // Filled, or stroked 1.5 wide with round joins inside the box; nothing in an empty box.
    void paint(QPainter &painter, QSizeF size) const;
    [[nodiscard]] bool shouldRepaint(const SeverityGlyphPainter &previous) const;

private:
    SeverityGlyphShape m_shape;
    QColor m_color;
    bool m_outline;
};

// The glyph as an item: a square of `size` (10 × the type scale when unset),
// or an empty box for neutral (`glyphSize` sets the side). SeverityGlyph.qml binds the theme.
class SeverityGlyphItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The InstrumentFamily by index: 0 neutral, 1 warning, 2 alarm.
    Q_PROPERTY(int family READ familyIndex WRITE setFamilyIndex NOTIFY lookChanged)
    // An invalid colour (the default) means the family's colour.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    // 0 or less (the default) means 10 × typeScale.
    Q_PROPERTY(double glyphSize READ glyphSize WRITE setGlyphSize NOTIFY lookChanged)
    Q_PROPERTY(double typeScale READ typeScale WRITE setTypeScale NOTIFY lookChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY lookChanged)
    Q_PROPERTY(korvo::ds::FernloEffects effects READ effects WRITE setEffects NOTIFY lookChanged)

public:
    explicit SeverityGlyphItem(QQuickItem *parent = nullptr);

    [[nodiscard]] InstrumentFamily family() const { return m_family; }
    void setFamily(InstrumentFamily family);
    [[nodiscard]] int familyIndex() const { return static_cast<int>(m_family); }
    void setFamilyIndex(int index);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] double glyphSize() const { return m_size; }
    void setGlyphSize(double size);
    [[nodiscard]] double typeScale() const { return m_typeScale; }
    void setTypeScale(double scale);
    [[nodiscard]] FernloColors colors() const { return m_colors; }
    void setColors(const FernloColors &colors);
    [[nodiscard]] FernloEffects effects() const { return m_effects; }
    void setEffects(const FernloEffects &effects);

    [[nodiscard]] double side() const;
    [[nodiscard]] QColor resolvedColor() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void lookChanged();

private:
    void changed();

    InstrumentFamily m_family = InstrumentFamily::neutral;
    QColor m_color;
    double m_size = 0;
    double m_typeScale = 1.0;
    FernloColors m_colors;
    FernloEffects m_effects;
};

} // namespace korvo::ds
