#pragma once
// The state of a CodeEntryBody: the typed code, busy, the error and info
// lines and the wait before a new code may be asked, counted down on the
// step-up clock by a 1 s ticker that runs only while the wait does.

#include "core/kernel/clock.h"
#include "core/kernel/clockprovider.h"
#include "ui/viewmodel/viewmodel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

namespace korvo {

class CodeEntryOwner;

class CodeEntryModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *owner READ ownerObject WRITE setOwner NOTIFY ownerChanged)
    Q_PROPERTY(int initialCooldown READ initialCooldown WRITE setInitialCooldown NOTIFY ownerChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString infoText READ infoText NOTIFY changed)
    Q_PROPERTY(int cooldownSeconds READ cooldownSeconds NOTIFY changed)
    Q_PROPERTY(QString countdownLine READ countdownLine NOTIFY changed)
    Q_PROPERTY(bool canResend READ canResend NOTIFY changed)

public:
    explicit CodeEntryModel(QObject *parent = nullptr);
    ~CodeEntryModel() override;

    // `owner` must derive from CodeEntryOwner; anything else counts as none.
    [[nodiscard]] QObject *ownerObject() const { return m_ownerObject; }
    void setOwner(QObject *owner);
    [[nodiscard]] int initialCooldown() const { return m_initialCooldown; }
    void setInitialCooldown(int seconds);

    [[nodiscard]] QString code() const { return m_code; }
    void setCode(const QString &code);
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] QString infoText() const { return m_info; }
    // Whole seconds (truncated) until a new code may be asked; never below 0.
    [[nodiscard]] int cooldownSeconds() const;
    // "You can send a new code in 12s." while the wait runs, else empty.
    [[nodiscard]] QString countdownLine() const;
    [[nodiscard]] bool canResend() const { return !m_busy && cooldownSeconds() == 0; }
    [[nodiscard]] bool tickerRunning() const { return m_ticker.isActive(); }

    // Sends a well-formed code to the owner; does nothing while busy.
    Q_INVOKABLE void verify();
    // Asks the owner for a new code; does nothing while busy or waiting.
    Q_INVOKABLE void resend();
    Q_INVOKABLE void back();

Q_SIGNALS:
    void ownerChanged();
    void changed();

protected:
    void attached() override;

private:
    QCoro::Task<> runVerify(QString code);
    QCoro::Task<> runResend();
    void startCooldown(std::chrono::seconds wait);
    void syncTicker();
    [[nodiscard]] QDateTime now() const;
    [[nodiscard]] CodeEntryOwner *owner() const;

    QPointer<QObject> m_ownerObject;
    int m_initialCooldown = 0;
    QString m_code;
    bool m_busy = false;
    QString m_error;
    QString m_info;
    std::optional<QDateTime> m_cooldownUntil;
    TimeServices m_time; // outlives m_ticker
    TimerHandle m_ticker;
    std::function<QDateTime()> m_clock;
};

} // namespace korvo
