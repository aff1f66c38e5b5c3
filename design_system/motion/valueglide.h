#pragma once
// A shown value moving to a new one: 250 ms on the ease-out
// cubic-bezier(0.215, 0.61, 0.355, 1), on Qt's animation timer (so a stepped
// animation driver moves it in tests). Every step hands the shown value to
// `show`; the last step lands on the target itself, not a rounding hair off
// it. When `animationsDisabled` answers true at a step, the glide lands at
// once. A glide never runs in a window that cannot be seen (WindowTickerMode
// of the nearest item at or above the parent): it lands at once, and one under
// way when the window goes away ends on its value. The owner decides when to
// glide and when to jump. With a visible step (the value one device pixel of
// the owner's drawing stands for), a step that moves the shown value by less
// than that from the last one shown is not shown: it would repaint without a
// visible change. The last step always lands on the target.

#include <QEasingCurve>
#include <QMetaObject>
#include <QObject>

#include <functional>

class QVariantAnimation;
class QQuickItem;

namespace korvo::ds {

// The value one device pixel stands for where `span` of value is drawn over
// `length` logical pixels of `item` (0 when either is not positive).
[[nodiscard]] double visibleStepOver(double span, double length, const QQuickItem *item);

class ValueGlide final : public QObject {
public:
    using Show = std::function<void(double)>;
    using Disabled = std::function<bool()>;

    ValueGlide(Show show, Disabled animationsDisabled, QObject *parent);
    ~ValueGlide() override;

    // Glides from `from` to `to`, turning a running glide.
    void start(double from, double to);
    // Stops where it is and takes `to` as the target; shows nothing.
    void settle(double to);
    // Stops where it is; shows nothing.
    void stop();
    // The smallest move worth showing (0: every step shows); a NaN or a
    // negative step counts as 0.
    void setVisibleStep(double step);
    [[nodiscard]] double visibleStep() const { return m_visibleStep; }
    [[nodiscard]] bool isGliding() const;
    [[nodiscard]] double target() const { return m_to; }

    static QEasingCurve curve();

private:
    void step(const QVariant &eased);
    // False when the glide's item is in no window or one that cannot be seen;
    // watches that window's ticker mode while gliding.
    bool watchTickerMode();
    void land();
    void show(double value);

    Show m_show;
    Disabled m_disabled;
    QVariantAnimation *m_animation;
    double m_from = 0.0;
    double m_to = 0.0;
    double m_visibleStep = 0.0;
    double m_lastShown = 0.0;
    QMetaObject::Connection m_tickerConnection;
};

} // namespace korvo::ds
