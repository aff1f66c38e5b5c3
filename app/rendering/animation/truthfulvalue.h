#pragma once

#include "design_system/motion/valueglide.h"

#include <QEasingCurve>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// A live number for a bar or text to draw: when `value` changes, `display`
// moves from what is shown at that moment to the new value over 250 ms on an
// ease-out curve and ends exactly on it, so that a glide never settles on a
// value that was not measured. The first value, and every value while
// animations are disabled, shows at once. Runs on Qt's animation timer; only
// what binds to `display` is re-evaluated while it moves.
class TruthfulValue : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool disableAnimations READ disableAnimations WRITE setDisableAnimations NOTIFY
                   disableAnimationsChanged)
    Q_PROPERTY(double display READ display NOTIFY displayChanged)
    // The value one device pixel of the drawing stands for: a glide's step
    // that moves `display` by less than that from what it showed last is
    // skipped (0, the default: every step shows).
    Q_PROPERTY(double visibleStep READ visibleStep WRITE setVisibleStep NOTIFY visibleStepChanged)
public:
    explicit TruthfulValue(QObject *parent = nullptr);
    ~TruthfulValue() override;

    [[nodiscard]] double value() const { return m_value; }
    void setValue(double value);
    [[nodiscard]] bool disableAnimations() const { return m_disableAnimations; }
    void setDisableAnimations(bool disable);
    // The value shown now.
    [[nodiscard]] double display() const { return m_display; }
    [[nodiscard]] double visibleStep() const { return m_controller->visibleStep(); }
    void setVisibleStep(double step);
    // Whether a movement is under way.
    [[nodiscard]] bool isMoving() const;

    // The standard ease-out cubic, cubic-bezier(0.215, 0.61, 0.355, 1).
    [[nodiscard]] static QEasingCurve easeOutCubic();

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void valueChanged();
    void disableAnimationsChanged();
    void displayChanged();
    void visibleStepChanged();

private:
    void jumpTo(double value);
    void setDisplay(double display);

    ds::ValueGlide *m_controller = nullptr;
    double m_value = 0.0;
    double m_display = 0.0;
    bool m_disableAnimations = false;
    bool m_hasValue = false;
    // Between classBegin and componentComplete: values set then are first values.
    bool m_creating = false;
};

} // namespace korvo
