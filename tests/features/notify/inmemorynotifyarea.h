#pragma once
// An in-memory notify area for the flows' and views' tests: each site's
// setup, changed by the writes as the backend would change it, a log of the
// calls, refusals to throw once, and gates that hold a call open until the
// test lets it go.

#include "core/kernel/future.h"
#include "core/network/appexception.h"
#include "data/notify/notifyexception.h"
#include "data/notify/tolvannotifyclient.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

namespace korvo::testing {

class InMemoryNotifyArea final : public TolvanNotifyClient {
public:
    InMemoryNotifyArea() : TolvanNotifyClient(nullptr) {}

    QHash<QString, NotifySelf> sites;
    // "<operation> <site> <args>", in call order (reads too).
    QStringList calls;
    // A refusal for the next call of an operation ("addMethod", "setRules"...).
    QHash<QString, std::exception_ptr> refuseNext;
    // Calls of an operation wait for the gate's promise when one is set.
    QHash<QString, std::shared_ptr<Promise<void>>> gates;
    bool nextVerificationSent = true;
    int addedCount = 0;

    [[nodiscard]] QStringList writes() const;

    QCoro::Task<NotifySelf> read(QString site) override;
    QCoro::Task<NotifyAddReceipt> addMethod(QString site, QString channel, QString label, QString value) override;
    QCoro::Task<NotifyMethod> verify(QString site, QString methodId, int code) override;
    QCoro::Task<NotifyResendReceipt> resend(QString site, QString methodId) override;
    QCoro::Task<NotifyMethod> setRules(QString site, QString methodId, QList<int> afterMinutes,
                                       bool acknowledgeSilent) override;
    QCoro::Task<NotifyMethod> rename(QString site, QString methodId, QString label) override;
    QCoro::Task<NotifyMethod> setStatusUpdates(QString site, QString methodId, bool on) override;
    QCoro::Task<NotifyDeleteReceipt> deleteMethod(QString site, QString methodId) override;
    QCoro::Task<NotifyMethod> enablePush(QString site) override;
    QCoro::Task<NotifyMethod> disablePush(QString site) override;

    // A backend refusal as the client throws it.
    [[nodiscard]] static std::exception_ptr refusal(const QString &code, const QString &message, int status = 400);

private:
    QCoro::Task<> pass(QString operation);
    NotifyMethod *method(const QString &site, const QString &id);
};

// A known setup with an available SMS channel (with a field id) and an
// unavailable voice channel, push on and the given methods.
[[nodiscard]] NotifySelf smsSite(QList<NotifyMethod> methods = {}, std::optional<int> methodsPerUser = std::nullopt);
[[nodiscard]] NotifyMethod pushMethod();
[[nodiscard]] NotifyMethod smsMethod(const QString &id, const QString &label, const QString &display,
                                     NotifyMethodState state, QList<int> fires = {0});

} // namespace korvo::testing
