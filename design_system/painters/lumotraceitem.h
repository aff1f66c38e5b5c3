/*
 * Lets QML set the inputs of a trace painter and read them back. The painter owns the values and
 * the item keeps no second copy. Each setter passes a small edit to change(), which tries it on
 * copied inputs and, if the repaint rule finds a difference, swaps in a new painter, schedules a
 * repaint and signals. A later paint() draws whatever painter is stored then, so edits made before
 * it appear together.
 */
#pragma once

#include "design_system/painters/glowlayer.h"
#include "design_system/painters/lumotracepainter.h"
#include "design_system/painters/imagepainteditem.h"

#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// The health trace as a QML item. It repaints only when the painter's
// repaint rule says an input changed, and keeps its blurred halos between
// paints. An invalid paperGrid colour means no grid.
class LumoTraceItem : public korvo::ds::ImagePaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LumoTrace)
    Q_PROPERTY(korvo::ds::HealthSampleSeries samples READ samples WRITE setSamples NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime from READ from WRITE setFrom NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime to READ to WRITE setTo NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::LumoTracePalette palette READ palette WRITE setPalette NOTIFY inputsChanged)
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY inputsChanged)
    Q_PROPERTY(double mute READ mute WRITE setMute NOTIFY inputsChanged)
    Q_PROPERTY(bool offline READ offline WRITE setOffline NOTIFY inputsChanged)
    Q_PROPERTY(bool glow READ glow WRITE setGlow NOTIFY inputsChanged)
    Q_PROPERTY(double complexWidth READ complexWidth WRITE setComplexWidth NOTIFY inputsChanged)
    Q_PROPERTY(double trackOpacity READ trackOpacity WRITE setTrackOpacity NOTIFY inputsChanged)
    Q_PROPERTY(double haloOpacityScale READ haloOpacityScale WRITE setHaloOpacityScale NOTIFY inputsChanged)
    Q_PROPERTY(QColor paperGrid READ paperGrid WRITE setPaperGrid NOTIFY inputsChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY inputsChanged)
    Q_PROPERTY(bool coreOnly READ coreOnly WRITE setCoreOnly NOTIFY inputsChanged)

public:
    explicit LumoTraceItem(QQuickItem *parent = nullptr);

    [[nodiscard]] const LumoTracePainter &painter() const { return m_painter; }

    [[nodiscard]] HealthSampleSeries samples() const { return in().samples; }
    void setSamples(const HealthSampleSeries &v) { change([&](auto &i) { i.samples = v; }); }
    [[nodiscard]] QDateTime from() const { return in().from; }
    // from and to are set one at a time, so the window can be empty or reversed between the two
    // calls. The painter then finds no stamps, as it does while either date is invalid, since
    // msecsTo() gives 0 for that.
    void setFrom(const QDateTime &v) { change([&](auto &i) { i.from = v; }); }
    [[nodiscard]] QDateTime to() const { return in().to; }
    void setTo(const QDateTime &v) { change([&](auto &i) { i.to = v; }); }
    [[nodiscard]] LumoTracePalette palette() const { return in().palette; }
    void setPalette(const LumoTracePalette &v) { change([&](auto &i) { i.palette = v; }); }
    [[nodiscard]] bool live() const { return in().live; }
    void setLive(bool v) { change([&](auto &i) { i.live = v; }); }
    [[nodiscard]] double mute() const { return in().mute; }
    void setMute(double v) { change([&](auto &i) { i.mute = v; }); }
    [[nodiscard]] bool offline() const { return in().offline; }
    void setOffline(bool v) { change([&](auto &i) { i.offline = v; }); }
    [[nodiscard]] bool glow() const { return in().glow; }
    void setGlow(bool v) { change([&](auto &i) { i.glow = v; }); }
    [[nodiscard]] double complexWidth() const { return in().complexWidth; }
    void setComplexWidth(double v) { change([&](auto &i) { i.complexWidth = v; }); }
    [[nodiscard]] double trackOpacity() const { return in().trackOpacity; }
    void setTrackOpacity(double v) { change([&](auto &i) { i.trackOpacity = v; }); }
    [[nodiscard]] double haloOpacityScale() const { return in().haloOpacityScale; }
    void setHaloOpacityScale(double v) { change([&](auto &i) { i.haloOpacityScale = v; }); }
    [[nodiscard]] QColor paperGrid() const { return in().paperGrid.value_or(QColor()); }
    void setPaperGrid(const QColor &v);
    [[nodiscard]] double strokeWidth() const { return in().strokeWidth; }
    void setStrokeWidth(double v) { change([&](auto &i) { i.strokeWidth = v; }); }
    [[nodiscard]] bool coreOnly() const { return in().coreOnly; }
    void setCoreOnly(bool v) { change([&](auto &i) { i.coreOnly = v; }); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void inputsChanged();

private:
    // The reference stays tied to m_painter, so its values change when change() assigns a new
    // painter; copy what must outlast a setter.
    [[nodiscard]] const LumoTracePainter::Inputs &in() const { return m_painter.inputs(); }

    // Keeps an edit only if shouldRepaint() sees it. That function compares field by field, so a
    // new field in Inputs must be added there too: otherwise its setter returns early here and the
    // value is dropped, not merely left unpainted.
    template<typename Edit>
    void change(Edit edit)
    {
        LumoTracePainter::Inputs next = in();
        edit(next);
        LumoTracePainter candidate(std::move(next));
        if (!candidate.shouldRepaint(m_painter))
            return;
        // The painter is in place before update() and the signal, so handlers that read any
        // property already see the edit.
        m_painter = std::move(candidate);
        update();
        Q_EMIT inputsChanged();
    }

    LumoTracePainter m_painter;
    // Lives in the item because the painter is replaced on each accepted edit, while the glow
    // layer has to outlast it.
    GlowLayer m_glow;
};

} // namespace korvo::ds
