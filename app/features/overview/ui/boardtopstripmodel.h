#pragma once
// The wall-mount board's top strip: the active site's name, the data
// freshness, the wall clock (ticked by the view every 10 s while animations
// run) and the exit that switches the wall-mount display off.

#include "design_system/components/status/connectionstatus.h"
#include "design_system/components/status/korvoclock.h"
#include "ui/viewmodel/viewmodel.h"

#include <QDateTime>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class BoardTopStripModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString siteName READ siteName NOTIFY changed)
    Q_PROPERTY(korvo::ds::ConnectionStatus status READ status NOTIFY changed)
    Q_PROPERTY(QDateTime lastUpdated READ lastUpdated NOTIFY changed)
    Q_PROPERTY(korvo::ds::NowSource *clock READ clock NOTIFY changed)
    Q_PROPERTY(QString clockText READ clockText NOTIFY clockChanged)
    Q_PROPERTY(QString exitText READ exitText CONSTANT)
    Q_PROPERTY(QString exitTooltip READ exitTooltip CONSTANT)
    Q_PROPERTY(int clockInterval READ clockInterval CONSTANT)

public:
    explicit BoardTopStripModel(QObject *parent = nullptr);

    [[nodiscard]] QString siteName() const { return m_siteName; }
    [[nodiscard]] ds::ConnectionStatus status() const { return m_status; }
    [[nodiscard]] QDateTime lastUpdated() const { return m_lastUpdated; }
    [[nodiscard]] ds::NowSource *clock() const { return m_clock; }
    [[nodiscard]] QString clockText() const { return m_clockText; }
    [[nodiscard]] static QString exitText();
    [[nodiscard]] static QString exitTooltip();
    [[nodiscard]] static int clockInterval();

    // The left part shows the lockup from 252 wide on.
    Q_INVOKABLE [[nodiscard]] static bool showsLockup(double leftWidth);
    // Reads the clock again.
    Q_INVOKABLE void tick();
    // Stores the wall-mount display preference off: board mode ends.
    Q_INVOKABLE void exitBoard();

Q_SIGNALS:
    void changed();
    void clockChanged();

protected:
    void attached() override;

private:
    QString m_siteName;
    ds::ConnectionStatus m_status = ds::ConnectionStatus::Loading;
    QDateTime m_lastUpdated;
    ds::NowSource *m_clock = nullptr;
    std::function<QDateTime()> m_now;
    QString m_clockText;
};

// The burn-in drift's translation for the loop's value, for the view.
class BoardDriftRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int period READ period CONSTANT)
public:
    explicit BoardDriftRules(QObject *parent = nullptr);
    [[nodiscard]] static int period();
    Q_INVOKABLE [[nodiscard]] static QPointF offset(double v);
};

} // namespace korvo
