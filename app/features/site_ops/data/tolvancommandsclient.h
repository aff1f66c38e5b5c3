#pragma once
// The backend's site-command endpoints under /clients/<slug>/commands. Reads
// keep the HTTP client's retry; the challenge (a write) is sent once. Every
// HTTP failure is thrown as a StepUpException (stepUpFailure); a run-status
// answer that is not a JSON object is a CommandAnswerError.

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

class TolvanCommandsClient {
public:
    explicit TolvanCommandsClient(std::shared_ptr<HttpClient> http);

    QCoro::Task<SiteCommandList> list(QString slug);
    QCoro::Task<QList<CommandRun>> runs(QString slug);
    QCoro::Task<QList<CommandRun>> commandHistory(QString slug, QString commandId);
    QCoro::Task<CommandRun> runStatus(QString slug, QString runId);
    // POST …/<commandId>/challenge with the confirmation's time and digest.
    QCoro::Task<StepUpChallenge> challenge(QString slug, QString commandId, QString confirmationText, QDateTime now);

    [[nodiscard]] const std::shared_ptr<HttpClient> &http() const { return m_http; }

    // "/clients/<slug>/commands", the slug encoded as one segment.
    [[nodiscard]] static QString basePath(const QString &slug);

private:
    QCoro::Task<QJsonValue> call(QByteArray method, QString path, QJsonValue body);
    QCoro::Task<QList<CommandRun>> runList(QString path);

    std::shared_ptr<HttpClient> m_http;
};

} // namespace korvo
