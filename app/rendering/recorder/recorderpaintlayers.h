#pragma once
// The painted layers of a recorder chart, each a RecorderPainter in an item
// of its own so that a breath or a cursor move repaints only its layer:
// RecorderBaseLayer (ground, axes, bands, traces, time axis, pill), which
// repaints only when the pens, size, view or look change;
// RecorderPenTipLayer, the breathing tip, a small item placed around the
// tip; and RecorderCursorLayer, the cursor or caliper with the readout.
// The chart hands every layer the same inputs; each keeps the newest
// painter and repaints only when its repaint rule asks.

#include "design_system/painters/imagepainteditem.h"
#include "rendering/recorder/recorderpainter.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <vector>


namespace korvo {

namespace ds {
class KorvoMotionSettings;
class WindowTickerWatch;
class BreathSubscription;
} // namespace ds

class RecorderPaintLayer : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit RecorderPaintLayer(QQuickItem *parent = nullptr);

    [[nodiscard]] const std::optional<RecorderPainter> &painter() const { return m_painter; }
    // Paints so far, and repaints asked for.
    [[nodiscard]] int paintCount() const { return m_paints; }
    [[nodiscard]] int updateCount() const { return m_updates; }

    void paint(QPainter *painter) override;

protected:
    // Makes the painter of `inputs` (at the window's pixel ratio) and
    // repaints when it differs from the one shown.
    void offer(RecorderPainterInputs inputs);
    // The inputs last offered, before the layer's own settings.
    [[nodiscard]] const RecorderPainterInputs &offered() const { return m_offered; }
    // The layer's settings over the chart's inputs.
    virtual void adjust(RecorderPainterInputs &inputs) const = 0;
    // Called after a new painter was taken.
    virtual void painterChanged() {}
    void itemChange(ItemChange change, const ItemChangeData &value) override;

    RecorderPainterInputs m_offered;

private:
    std::optional<RecorderPainter> m_painter;
    int m_paints = 0;
    int m_updates = 0;
};

// Ground, axes, bands, setpoint, traces, reading line, time axis and pill.
class RecorderBaseLayer : public korvo::RecorderPaintLayer {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit RecorderBaseLayer(QQuickItem *parent = nullptr);
    void setInputs(RecorderPainterInputs inputs) { offer(std::move(inputs)); }

protected:
    void adjust(RecorderPainterInputs &inputs) const override;
};

// The cursor or the caliper with its readout card.
class RecorderCursorLayer : public korvo::RecorderPaintLayer {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit RecorderCursorLayer(QQuickItem *parent = nullptr);
    void setInputs(RecorderPainterInputs inputs) { offer(std::move(inputs)); }
    // The cursor instant and the caliper's anchor (epoch ms), each optional.
    void setCursor(std::optional<std::int64_t> cursorMs, std::optional<std::int64_t> pinnedMs);

protected:
    void adjust(RecorderPainterInputs &inputs) const override;

private:
    std::optional<std::int64_t> m_cursorMs;
    std::optional<std::int64_t> m_pinnedMs;
};

// The breathing pen tip. A child of the chart item in its coordinates, it
// places itself around the tip and paints only that square. The tip
// breathes (phase 0 to 1 over 2 s and back) while the chart is at its live
// end, its data is fresh, the colours are not the high-contrast set,
// animations are not disabled and the window can be seen; the phase moves
// in visible steps, so the layer repaints a few times a second, not every
// frame, and every tip of the program takes the same step at once, so that
// a page of charts paints one frame a step, not one for each tip.
class RecorderPenTipLayer : public korvo::RecorderPaintLayer {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool breathing READ breathing NOTIFY breathingChanged)
public:
    // Halo radius at full breath plus a pixel of antialiasing.
    static constexpr double kReach = 9 * 1.15 + 1;
    // Phase steps each way of one breath, 250 ms apart. The halo's alpha
    // moves by 0.12 * 0.5 over a breath: an eighth of that (0.0075, about
    // two 8-bit levels on its brightest pixel) is a change one can see,
    // where a sixteenth stayed under one level and only cost repaints.
    static constexpr int kStepsPerBreath = 8;
    static constexpr int kBreathMs = 2000;

    explicit RecorderPenTipLayer(QQuickItem *parent = nullptr);
    ~RecorderPenTipLayer() override;

    void setInputs(RecorderPainterInputs inputs) { offer(std::move(inputs)); }
    [[nodiscard]] bool breathing() const;
    [[nodiscard]] double breath() const { return m_breath; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void breathingChanged();

protected:
    void adjust(RecorderPainterInputs &inputs) const override;
    void painterChanged() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void watchSettings();
    void syncBreath();
    void setBreath(double breath);

    double m_breath = 0;
    bool m_breathing = false;
    QRectF m_box; // in the chart's coordinates
    ds::WindowTickerWatch *m_ticker = nullptr;
    ds::BreathSubscription *m_breathStep = nullptr;
    QPointer<ds::KorvoMotionSettings> m_settings;
    QMetaObject::Connection m_settingsConnection;
};

} // namespace korvo
