/*
 * Keeps a short list of recent failed HTTP requests for field reports. The interceptor sees a
 * failure in the error phase, has redactRequestUrl and failureLogMessage build masked texts,
 * passes them to FailureLog::record and then hands the failure on. record() stores what it is
 * given, so masking must be done before it is called.
 */
#include "features/field_report/state/failurelog.h"

#include "core/kernel/clock.h"
#include "core/log/secretscrubber.h"
#include "core/network/clients/clientsteps.h"
#include "features/field_report/state/redaction.h"

#include <QUrlQuery>

namespace korvo {
using namespace Qt::StringLiterals;

// Only a pointer is kept, so the clock must outlive the log.
FailureLog::FailureLog(const Clock &clock)
    : m_clock(&clock)
{
}

// Merges a failure with the newest entry only: A, A, B, A gives three entries with counts 2, 1 and
// 1. The message is not compared, so a merged entry keeps its first message but takes the latest
// time.
void FailureLog::record(const QString &method, const QString &url, std::optional<int> status,
                        std::optional<QString> message)
{
    const qint64 now = m_clock->nowUtc().toMSecsSinceEpoch();
    if (!m_entries.isEmpty()) {
        RecentFailure &newest = m_entries.last();
        if (newest.method == method && newest.url == url && newest.status == status) {
            ++newest.count;
            newest.atMs = now;
            return;
        }
    }
    m_entries.append(RecentFailure{method, url, status, std::move(message), 1, now});
    while (m_entries.size() > limit)
        m_entries.removeFirst();
}

// Returns only path and query, leaving out scheme, host, user info and fragment. Values are
// decoded and repeated names brought together, so the text is for reading: "/a?q=1&Token=x&q=2"
// gives "/a?q=1&q=2&Token=***".
QString redactRequestUrl(const QUrl &url)
{
    static const QStringList secretWords = {u"token"_s, u"secret"_s, u"password"_s, u"passwd"_s,
                                            u"key"_s,   u"sig"_s,    u"auth"_s,     u"code"_s,
                                            u"jwt"_s,   u"assertion"_s, u"credential"_s, u"session"_s};
    QString path = url.path(QUrl::FullyDecoded);
    if (path.isEmpty())
        path = u"/"_s;
    const QUrlQuery query(url);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    if (items.isEmpty())
        return path;

    // Grouped by name, in order of first appearance.
    QStringList names;
    for (const auto &[name, value] : items) {
        if (!names.contains(name))
            names.append(name);
    }
    QStringList pairs;
    for (const QString &name : names) {
        const QString lower = name.toLower();
        // Matches anywhere in the lower-cased name, so "access_token" is masked, and so is
        // "keyword" because it contains "key".
        const bool secret = std::any_of(secretWords.begin(), secretWords.end(),
                                        [&](const QString &word) { return lower.contains(word); });
        for (const auto &[itemName, value] : items) {
            if (itemName != name)
                continue;
            // Under other names a value of 40 characters is shown and one of 41 is masked.
            pairs.append(name + u'=' + (secret || value.size() > 40 ? u"***"_s : value));
        }
    }
    return path + u'?' + pairs.join(u'&');
}

QString failureLogMessage(const HttpFailure &failure)
{
    // Once the server has answered with a status, its status message replaces the failure's own
    // text. If the chosen text is blank, the kind name stands alone.
    QString detail = failure.message();
    if (failure.response() && failure.response()->statusCode > 0)
        detail = failure.response()->statusMessage;
    QString text = httpFailureKindName(failure.kind());
    // A transport error's text names the full address, query and all: mask
    // it before the cut, so a cut never leaves half a secret readable. The
    // log's own scrubbing goes first for the header forms it knows.
    if (!detail.trimmed().isEmpty())
        text += u": "_s + redactSecrets(scrubSecrets(detail));
    return text.left(FailureLog::messageLimit);
}

namespace {

class FailureLogInterceptor final : public Interceptor {
public:
    explicit FailureLogInterceptor(std::shared_ptr<FailureLog> log)
        : Interceptor(ErrorPhase)
        , m_log(std::move(log))
    {
    }

    QCoro::Task<ErrorStep> onError(HttpFailure failure, HttpClient &) override
    {
        // A cancelled request is not recorded, but is still passed on.
        if (failure.kind() != HttpFailureKind::cancelled && m_log) {
            // An error while logging is swallowed here, so the original failure still reaches the
            // next step.
            try {
                QUrl address;
                try {
                    // If building the full address throws, the request's path is recorded instead
                    // of losing the entry.
                    address = failure.request().url();
                } catch (...) {
                    address = QUrl(failure.request().path);
                }
                m_log->record(QString::fromLatin1(failure.request().method), redactRequestUrl(address),
                              failure.statusCode(), failureLogMessage(failure));
            } catch (...) {
            }
        }
        // Moved only now, because the logging above still reads the failure.
        co_return ErrorStep::next(std::move(failure));
    }

private:
    std::shared_ptr<FailureLog> m_log;
};

} // namespace

std::shared_ptr<Interceptor> failureLogInterceptor(std::shared_ptr<FailureLog> log)
{
    return std::make_shared<FailureLogInterceptor>(std::move(log));
}

// Fills the step provider with an interceptor that writes to the log from failureLogProvider.
Override failureLogStepOverride()
{
    return overrideWith(failureLogStepProvider,
                        [](Ref &ref) { return failureLogInterceptor(ref.watch(failureLogProvider)); });
}

} // namespace korvo
