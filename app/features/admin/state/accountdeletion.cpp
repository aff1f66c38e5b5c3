/*
 * Holds the texts and the flow for deleting the user's own account. The flow takes what it needs
 * from the container when constructed, send() starts a request and remembers it, and finish()
 * waits for that request and acts on its result. Only a scheduled deletion leads to the wipe and
 * then the sign-out; a refusal or failure leaves the local data in place.
 */
#include "features/admin/state/accountdeletion.h"

#include "core/errors/reporterror.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "domain/session/demosession.h"
#include "domain/session/sessiontoken.h"

#include <array>

using namespace Qt::StringLiterals;

namespace korvo {

namespace accountdeletiontexts {
QString askTitle() { return u"Delete your account?"_s; }
QString scheduledTitle() { return u"Account scheduled for deletion"_s; }
QString failureNotice()
{
    return u"We couldn't confirm your request with Fernlo. Check your connection and try again."_s;
}
QString cancel() { return u"Cancel"_s; }
QString deleteAccount() { return u"Delete account"_s; }
QString tryAgain() { return u"Try again"_s; }
QString close() { return u"Close"_s; }
QString ok() { return u"OK"_s; }
} // namespace accountdeletiontexts

QStringList accountDeletionFacts(const QString &email, bool demo)
{
    QStringList facts;
    // The demo account gets five paragraphs, any other account four.
    if (demo)
        facts << u"This is the shared demo account, so it can't be deleted \u2014 nothing here will change it. "
                 "Signed in to your own account, deleting works like this:"_s;
    const QString account = email.isEmpty() ? u"your account"_s : u"your account ("_s + email + u')';
    facts << u"Deleting turns "_s + account + u" off at once and signs you out on every device."_s
          << u"Fernlo permanently deletes it within 14 days."_s
          << u"Alert acknowledgements you made are kept \u2014 they are your plant's compliance audit trail."_s
          << u"This can't be undone from the app."_s;
    return facts;
}

QString accountDeletionScheduledMessage(const std::optional<QDateTime> &deleteBy)
{
    const QString when = deleteBy ? u"by "_s + deleteByLabel(*deleteBy) : u"within 14 days"_s;
    return u"Your account is turned off and will be permanently deleted "_s + when + u". You'll be signed out now."_s;
}

QString deleteByLabel(const QDateTime &time)
{
    // English month names whatever the system's language.
    static const std::array<const char *, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The change to local time comes before the date is taken, as it can move the day: 23:30 UTC
    // on 31 December 2026 is 1 January 2027 at UTC+1. Month 1 then picks index 0, giving "1 Jan
    // 2027".
    const QDate date = time.toLocalTime().date();
    // An invalid date has month 0, which would index before the table, so it gives an empty text.
    if (!date.isValid())
        return {};
    return QString::number(date.day()) + u' ' + QLatin1StringView(months.at(date.month() - 1)) + u' '
           + QString::number(date.year());
}

QCoro::Task<> wipeLocalAccountData(std::shared_ptr<KorvoDatabase> database, ReportOutboxClear clearOutbox)
{
    // Each step has its own try block, so a failed database wipe cannot keep the outbox from being
    // cleared. A missing database or step is thrown as an error to reach the same report.
    try {
        if (!database)
            throw std::runtime_error("no cache database to empty");
        co_await database->clearAll();
    } catch (...) {
        reportError(std::current_exception(), u"account wipe"_s);
    }
    try {
        if (!clearOutbox)
            throw std::runtime_error("no field-report outbox to remove");
        co_await clearOutbox();
    } catch (...) {
        reportError(std::current_exception(), u"account wipe"_s);
    }
}

AccountDeletionFlow::AccountDeletionFlow(ProviderContainer &container)
    : m_databaseKept(container.listen(korvoDatabaseProvider, [](const auto &) {}))
    , m_signOutKept(container.listen(sessionSignOutProvider, [](const auto &) {}))
    , m_outboxKept(container.listen(reportOutboxClearProvider, [](const auto &) {}))
{
    // The subscriptions in the initializer list are already in place when these values are read.
    // The e-mail and demo flag are fixed from here on, even if the session changes while the sheet
    // is open.
    m_client = container.read(accountDeletionClientProvider);
    m_signOut = container.read(sessionSignOutProvider);
    m_database = container.read(korvoDatabaseProvider);
    m_clearOutbox = container.read(reportOutboxClearProvider);
    m_demo = container.read(demoSessionProvider);
    m_email = container.read(sessionEmailProvider).value_or(QString());
}

AccountDeletionFlow::~AccountDeletionFlow() = default;

Future<AccountDeletionResult> AccountDeletionFlow::send()
{
    // The refusal leaves m_latest untouched, so requested() stays false and finish() has nothing
    // to do.
    if (m_demo)
        return Future<AccountDeletionResult>::ready(AccountDeletionDemoRefused{accountDeletionDemoRefusalText()});
    // A retry replaces the earlier request, and finish() then looks at the retry's result.
    m_latest = Future<AccountDeletionResult>::fromTask(m_client->request());
    return m_latest;
}

QCoro::Task<> AccountDeletionFlow::finish()
{
    if (!m_latest.isValid())
        co_return;
    // A copy, because send() could replace m_latest during the wait. The flow itself must outlive
    // this task, whose later steps use its members.
    const Future<AccountDeletionResult> latest = m_latest;
    const AccountDeletionResult result = co_await latest;
    if (!std::holds_alternative<AccountDeletionScheduled>(result))
        co_return;
    // The wipe reports its own failures instead of throwing, so the sign-out is still reached.
    co_await wipeLocalAccountData(m_database, m_clearOutbox);
    co_await m_signOut();
}

} // namespace korvo
