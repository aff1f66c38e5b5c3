#pragma once
// The backend's site-command endpoints under /clients/<slug>/commands. Reads
// keep the HTTP client's retry; the challenge (a write) is sent once. Every
// HTTP failure is thrown as a StepUpException (stepUpFailure); a run-status
// answer that is not a JSON object is a CommandAnswerError; an id that
// cannot be a path segment is a CommandIdError, and nothing is sent.

#include "core/network/httpclient.h"
#include "features/site_ops/data/sitecommandmodels.h"
#include "features/stepup/data/stepupmodels.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>
#include <stdexcept>

namespace korvo {

// An answer that cannot stand for what was asked; its message says why.
class CommandAnswerError : public std::runtime_error {
public:
    explicit CommandAnswerError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// An id from data (site, command, run) that cannot name a resource of its
// own: empty, "." or "..". Thrown before anything is sent, so a request
// never reaches the list or another path in its stead.
class CommandIdError : public std::invalid_argument {
public:
    explicit CommandIdError(const QString &message)
        : std::invalid_argument(message.toStdString())
    {
    }
};

class TolvanCommandsClient {
public:
    explicit TolvanCommandsClient(std::shared_ptr<HttpClient> http);

    QCoro::Task<SiteCommandList> list(QString slug);
    QCoro::Task<QList<CommandRun>> runs(QString slug);
    // The runs with the number of entries that could not be read.
    QCoro::Task<CommandRunList> commandHistory(QString slug, QString commandId);
    QCoro::Task<CommandRun> runStatus(QString slug, QString runId);
    // POST …/<commandId>/challenge with the confirmation's time and digest.
    QCoro::Task<StepUpChallenge> challenge(QString slug, QString commandId, QString confirmationText, QDateTime now);

    [[nodiscard]] const std::shared_ptr<HttpClient> &http() const { return m_http; }

    // "/clients/<slug>/commands", the slug encoded as one segment; throws
    // CommandIdError for a slug that cannot be one.
    [[nodiscard]] static QString basePath(const QString &slug);
    // `value` percent-encoded as one path segment; throws CommandIdError when
    // it is empty, "." or "..", which would name another path.
    [[nodiscard]] static QString segment(const QString &value, const char *what);

private:
    QCoro::Task<QJsonValue> call(QByteArray method, QString path, QJsonValue body);
    QCoro::Task<CommandRunList> runList(QString path);

    std::shared_ptr<HttpClient> m_http;
};

} // namespace korvo
