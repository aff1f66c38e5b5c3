#pragma once
// Deleting the signed-in user's own account: the sheet's texts, the flow
// behind the sheet (the send function it calls and what happens once it is
// closed) and the wipe of the account's data on this device.
//
// The flow reads everything it needs when it starts. Once the sheet is
// closed, by a button or by dismissing it, it waits for the latest request;
// only when the backend scheduled the deletion does it empty the cache
// database and the field-report outbox and then sign the user out. A request
// still running when the sheet closes is waited for and acted on all the same,
// so nothing of the deleted account stays readable on the device.

#include "core/kernel/container.h"
#include "core/kernel/future.h"
#include "domain/session/accountdatasteps.h"
#include "features/admin/state/accountdeletionclient.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace korvo {

class KorvoDatabase;

namespace accountdeletiontexts {
[[nodiscard]] QString askTitle();       // "Delete your account?"
[[nodiscard]] QString scheduledTitle(); // "Account scheduled for deletion"
[[nodiscard]] QString failureNotice();
[[nodiscard]] QString cancel();
[[nodiscard]] QString deleteAccount();
[[nodiscard]] QString tryAgain();
[[nodiscard]] QString close();
[[nodiscard]] QString ok();
} // namespace accountdeletiontexts

// What deleting means, one paragraph each; the demo account's paragraph first.
[[nodiscard]] QStringList accountDeletionFacts(const QString &email, bool demo);
// "Your account is turned off and will be permanently deleted by 1 Jan 2027.
// You'll be signed out now." ("within 14 days" without a time).
[[nodiscard]] QString accountDeletionScheduledMessage(const std::optional<QDateTime> &deleteBy);
// The time's calendar date in local time: "1 Jan 2027".
[[nodiscard]] QString deleteByLabel(const QDateTime &time);

// Empties the cache database, then the field-report outbox. Never fails: a
// step that fails is reported and the next one still runs.
QCoro::Task<> wipeLocalAccountData(std::shared_ptr<KorvoDatabase> database, ReportOutboxClear clearOutbox);

class AccountDeletionFlow {
public:
    // Reads the client, the sign-out, the database, the outbox's removal, the
    // user's own e-mail and the demo flag of `container`, and keeps what it
    // reads until the flow is over.
    explicit AccountDeletionFlow(ProviderContainer &container);
    ~AccountDeletionFlow();
    AccountDeletionFlow(const AccountDeletionFlow &) = delete;
    AccountDeletionFlow &operator=(const AccountDeletionFlow &) = delete;

    // The signed-in user's own e-mail; empty when not signed in.
    [[nodiscard]] const QString &email() const { return m_email; }
    [[nodiscard]] bool demo() const { return m_demo; }

    // The sheet's send function. The demo account is refused at once without
    // a request; otherwise a request starts and becomes the latest one.
    [[nodiscard]] Future<AccountDeletionResult> send();
    // Whether a request was started.
    [[nodiscard]] bool requested() const { return m_latest.isValid(); }

    // Once the sheet is closed: waits for the latest request and, when it
    // scheduled the deletion, wipes the device's data of the account and
    // signs out. A failure of the sign-out reaches the caller.
    QCoro::Task<> finish();

private:
    std::shared_ptr<AccountDeletionClient> m_client;
    SessionSignOut m_signOut;
    std::shared_ptr<KorvoDatabase> m_database;
    ReportOutboxClear m_clearOutbox;
    QString m_email;
    bool m_demo = false;
    Future<AccountDeletionResult> m_latest;
    // Keep the database open and the steps built until the flow is over.
    Subscription m_databaseKept;
    Subscription m_signOutKept;
    Subscription m_outboxKept;
};

} // namespace korvo
