#pragma once
// A condition that counts once it has held for a while: a tooltip shown
// after half a second of hover, a press held long enough to be a long press.
// The wait runs on the design system's delay timers (delaytimers.h), so
// tests move it with their clock instead of waiting.

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace korvo::ds {

class DelayedCondition : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool condition READ condition WRITE setCondition NOTIFY conditionChanged)
    // Milliseconds; none or less counts at once.
    Q_PROPERTY(int delay READ delay WRITE setDelay NOTIFY delayChanged)
    // The condition has held for `delay`; false again as soon as it does not.
    Q_PROPERTY(bool met READ met NOTIFY metChanged)

public:
    explicit DelayedCondition(QObject *parent = nullptr);
    ~DelayedCondition() override;

    [[nodiscard]] bool condition() const { return m_condition; }
    void setCondition(bool condition);
    [[nodiscard]] int delay() const { return m_delay; }
    void setDelay(int ms);
    [[nodiscard]] bool met() const { return m_met; }

    // While the condition holds: unmet again, counting the delay from now.
    Q_INVOKABLE void restart();

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

Q_SIGNALS:
    void conditionChanged();
    void delayChanged();
    void metChanged();

private:
    void update(bool fromStart);
    void setMet(bool met);

    bool m_condition = false;
    int m_delay = 0;
    bool m_met = false;
    bool m_complete = true; // false while QML sets the first values
    std::shared_ptr<void> m_wait;
};

} // namespace korvo::ds
