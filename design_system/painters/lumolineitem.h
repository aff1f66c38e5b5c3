/*
 * Exposes the inputs of a heartbeat painter as QML properties. The painter holds the one copy of
 * these values: getters read its inputs, and setters go through change(), which edits a copy, asks
 * the painter's repaint rule, and on a difference stores it, schedules a repaint and signals.
 * paint() later draws with the painter stored by then.
 */
#pragma once

#include "design_system/painters/glowlayer.h"
#include "design_system/painters/lumolinepainter.h"
#include "design_system/painters/imagepainteditem.h"

#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// The decorative heartbeat line as a QML item; repaints when an input
// changes and keeps its blurred glow between paints.
class LumoLineItem : public korvo::ds::ImagePaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LumoLine)
    Q_PROPERTY(double amplitude READ amplitude WRITE setAmplitude NOTIFY inputsChanged)
    Q_PROPERTY(double cycles READ cycles WRITE setCycles NOTIFY inputsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputsChanged)
    Q_PROPERTY(double glow READ glow WRITE setGlow NOTIFY inputsChanged)
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY inputsChanged)

public:
    explicit LumoLineItem(QQuickItem *parent = nullptr);

    [[nodiscard]] const LumoLinePainter &painter() const { return m_painter; }

    [[nodiscard]] double amplitude() const { return m_painter.inputs().amplitude; }
    void setAmplitude(double v) { change([&](auto &i) { i.amplitude = v; }); }
    [[nodiscard]] double cycles() const { return m_painter.inputs().cycles; }
    void setCycles(double v) { change([&](auto &i) { i.cycles = v; }); }
    [[nodiscard]] QColor color() const { return m_painter.inputs().color; }
    void setColor(const QColor &v) { change([&](auto &i) { i.color = v; }); }
    [[nodiscard]] double glow() const { return m_painter.inputs().glow; }
    void setGlow(double v) { change([&](auto &i) { i.glow = v; }); }
    [[nodiscard]] double phase() const { return m_painter.inputs().phase; }
    void setPhase(double v) { change([&](auto &i) { i.phase = v; }); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void inputsChanged();

private:
    // The properties share one notify signal, so changing one makes bindings on the others
    // re-evaluate too. An equal value stops at the repaint rule with no signal, so a binding that
    // writes back the same number does not loop.
    template<typename Edit>
    void change(Edit edit)
    {
        LumoLinePainter::Inputs next = m_painter.inputs();
        edit(next);
        LumoLinePainter candidate(next);
        if (!candidate.shouldRepaint(m_painter))
            return;
        // Stored before the signal, so a handler that reads a property gets the new value.
        m_painter = candidate;
        update();
        Q_EMIT inputsChanged();
    }

    LumoLinePainter m_painter;
    // Kept beside the painter, not in it, because change() replaces the painter.
    GlowLayer m_glow;
};

} // namespace korvo::ds
