#pragma once
// The signed-in (or viewed) user's notification setup per site as shared
// state. Every change passes the view-as write gate, calls the backend and
// then reads the setup again, so every screen redraws from the backend's
// answer; screens never patch the setup themselves.

#include "core/kernel/providers.h"
#include "data/notify/notifymodels.h"
#include "data/notify/tolvannotifyclient.h"
#include "data/sites/alertingsites.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace korvo {

// The one notify client, built on the shared backend client and rebuilt with it.
extern const Provider<std::shared_ptr<TolvanNotifyClient>> tolvanNotifyClientProvider;

// The setup at one site. A failed read stays an error until reload() or a
// rebuild (no automatic retry). A change of whom "me" is (view-as) rebuilds it.
class SelfNotify : public AsyncNotifier<NotifySelf> {
public:
    explicit SelfNotify(QString site) : m_site(std::move(site)) {}
    [[nodiscard]] const QString &site() const { return m_site; }

    QCoro::Task<NotifySelf> build() override;
    // Reads again; the old value stays until the answer or the error replaces
    // it. Never throws.
    QCoro::Task<> reload();

    // The writes. Each throws ActingReadOnlyException from the view-as gate
    // before sending anything, and a NotifyException when the backend fails
    // (the state is then left as it was). After a success the setup is read
    // again before the call ends; a failed re-read leaves the unknown form.
    QCoro::Task<NotifyAddReceipt> addMethod(QString channel, QString label, QString value);
    QCoro::Task<NotifyMethod> verify(QString methodId, int code);
    QCoro::Task<NotifyResendReceipt> resend(QString methodId);
    QCoro::Task<> rename(QString methodId, QString label);
    QCoro::Task<> setStatusUpdates(QString methodId, bool on);
    QCoro::Task<NotifyMethod> setRules(QString methodId, QList<int> afterMinutes, bool acknowledgeSilent = false);
    QCoro::Task<NotifyDeleteReceipt> deleteMethod(QString methodId);
    QCoro::Task<> setPush(bool on);

private:
    // The client once the gate let the write through.
    [[nodiscard]] std::shared_ptr<TolvanNotifyClient> gatedClient() const;
    // The re-read after a successful write begun at build count `builds`.
    QCoro::Task<> refreshAfter(quint64 builds);

    QString m_site;
    // Counts builds, so a re-read begun for an earlier identity is dropped.
    quint64 m_builds = 0;
};

// Keyed by site slug; auto-dispose.
extern const Family<AsyncNotifierProvider<SelfNotify>, QString> selfNotifyProvider;

// The "now" of the notify screens: the freshness clock.
extern const Provider<std::function<QDateTime()>> notifyClockProvider;

} // namespace korvo
