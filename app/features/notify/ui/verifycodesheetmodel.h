#pragma once
// The verify-code sheet's state: the typed code, busy, the error and notice
// lines, the send cooldown counted down by a 1 s ticker on the container's
// timers (running only while the cooldown does), and the checked method
// once the backend accepted the code. Its three actions go through the
// site's SelfNotify. The sheet belongs to the identity it was opened for:
// when "me" changes (view-as starts or ends) it closes without a result.

#include "data/notify/notifymodels.h"
#include "features/notify/state/verifycode.h"
#include "ui/viewmodel/viewmodel.h"

#include "core/kernel/clockprovider.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace korvo {

class SelfNotify;

class VerifyCodeSheetModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The opener's fields, set before the model is attached.
    Q_PROPERTY(QString siteSlug MEMBER m_siteSlug NOTIFY changed)
    Q_PROPERTY(QString methodId MEMBER m_methodId NOTIFY changed)
    Q_PROPERTY(QString siteName MEMBER m_siteName NOTIFY changed)
    Q_PROPERTY(QString channel MEMBER m_channel NOTIFY changed)
    Q_PROPERTY(QString destination MEMBER m_destination NOTIFY changed)
    Q_PROPERTY(bool justAdded MEMBER m_justAdded NOTIFY changed)
    // Invalid for none.
    Q_PROPERTY(QDateTime initialCooldownEndsAt READ initialCooldownEndsAt WRITE setInitialCooldownEndsAt NOTIFY changed)
    // A VerifyStart as its number.
    Q_PROPERTY(int start READ startNumber WRITE setStartNumber NOTIFY changed)

    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool needsSend READ needsSend NOTIFY changed)
    Q_PROPERTY(bool showsResult READ showsResult NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString intro READ intro NOTIFY changed)
    Q_PROPERTY(int cooldownSeconds READ cooldownSeconds NOTIFY changed)
    Q_PROPERTY(QString countdownLine READ countdownLine NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(QString resultBody READ resultBody NOTIFY changed)
    Q_PROPERTY(bool offersRouting READ offersRouting NOTIFY changed)

    Q_PROPERTY(QString codeLabel READ codeLabel CONSTANT)
    Q_PROPERTY(QString notNowLabel READ notNowLabel CONSTANT)
    Q_PROPERTY(QString sendLabel READ sendLabel CONSTANT)
    Q_PROPERTY(QString checkLabel READ checkLabel CONSTANT)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(QString routeLabel READ routeLabel CONSTANT)

public:
    explicit VerifyCodeSheetModel(QObject *parent = nullptr);
    ~VerifyCodeSheetModel() override;

    [[nodiscard]] QDateTime initialCooldownEndsAt() const { return m_initialCooldown.value_or(QDateTime()); }
    void setInitialCooldownEndsAt(const QDateTime &at);
    [[nodiscard]] VerifyStart start() const { return m_start; }
    void setStart(VerifyStart start);
    [[nodiscard]] int startNumber() const { return static_cast<int>(m_start); }
    void setStartNumber(int start);

    [[nodiscard]] QString code() const { return m_code; }
    void setCode(const QString &code);
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool sent() const { return m_sent; }
    [[nodiscard]] bool needsSend() const { return verifyNeedsSend(m_start, m_sent); }
    [[nodiscard]] bool showsResult() const { return m_verified.has_value(); }
    [[nodiscard]] const std::optional<NotifyMethod> &verified() const { return m_verified; }
    // The entry view's title, or the result's once a method came back.
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString intro() const;
    [[nodiscard]] int cooldownSeconds() const;
    [[nodiscard]] QString countdownLine() const { return verifyCountdownLine(cooldownSeconds()); }
    [[nodiscard]] QString errorText() const { return m_error.value_or(QString()); }
    [[nodiscard]] QString noticeText() const { return m_notice.value_or(QString()); }
    [[nodiscard]] bool canSend() const { return !m_busy && cooldownSeconds() == 0; }
    [[nodiscard]] QString resultBody() const;
    [[nodiscard]] bool offersRouting() const;
    [[nodiscard]] bool tickerRunning() const { return m_ticker.isActive(); }

    [[nodiscard]] static QString codeLabel() { return verifytexts::codeLabel(); }
    [[nodiscard]] static QString notNowLabel() { return verifytexts::notNow(); }
    [[nodiscard]] static QString sendLabel() { return verifytexts::sendNewCode(); }
    [[nodiscard]] static QString checkLabel() { return verifytexts::checkCode(); }
    [[nodiscard]] static QString closeLabel() { return verifytexts::close(); }
    [[nodiscard]] static QString routeLabel() { return verifytexts::alertMeOnThis(); }

    // "Check code" (also Enter in the field); nothing while busy.
    Q_INVOKABLE void checkCode();
    // "Send a new code"; nothing while busy or while the cooldown runs.
    Q_INVOKABLE void sendNewCode();
    // "Alert me on this" in the result view; nothing while busy.
    Q_INVOKABLE void alertMeOnThis();
    // "Not now": closes with false.
    Q_INVOKABLE void notNow();
    // "Close" in the result view: closes with true.
    Q_INVOKABLE void closeResult();

Q_SIGNALS:
    void changed();
    // The sheet closes with `result`; an invalid value dismisses it (none).
    void closeRequested(const QVariant &result);

protected:
    void attached() override;

private:
    enum class Action { check, send, route };
    // Busy on, error and notice cleared; the identity generation it runs for.
    quint64 beginAction();
    [[nodiscard]] static bool stillShown(const QPointer<VerifyCodeSheetModel> &self, quint64 generation);
    [[nodiscard]] SelfNotify &selfNotify() const;
    QCoro::Task<> runCheck(int code);
    QCoro::Task<> runSend();
    QCoro::Task<> runRoute();
    // The refused code's wording, the backend's text, the view-as
    // refusal's sentence, or (reported) a generic line.
    void showFailure(std::exception_ptr failure, Action action);
    void syncTicker();
    [[nodiscard]] QDateTime now() const;
    void identityChanged();

    QString m_siteSlug;
    QString m_methodId;
    QString m_siteName;
    QString m_channel;
    QString m_destination;
    bool m_justAdded = false;
    std::optional<QDateTime> m_initialCooldown;
    VerifyStart m_start = VerifyStart::codeSent;

    QString m_code;
    bool m_busy = false;
    bool m_sent = false;
    std::optional<NotifyMethod> m_verified;
    std::optional<QString> m_error;
    std::optional<QString> m_notice;
    std::optional<QDateTime> m_cooldownEndsAt;
    // Bumped when the identity changes: answers of earlier calls are dropped.
    quint64 m_generation = 0;
    bool m_closed = false;

    std::function<QDateTime()> m_clock;
    TimeServices m_time; // outlives m_ticker
    TimerHandle m_ticker;
};

} // namespace korvo
