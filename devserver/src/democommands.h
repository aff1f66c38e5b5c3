#pragma once
// The demo sites' commands and their runs, as the dev backend keeps them:
// each site's commands (one that runs to success over a few seconds, one
// whose runs fail at their second step, one not ready to run), a history of
// past runs, and the runs started by verified challenges, whose steps
// advance with the clock; the end of a started run is told to a hook (the
// backend's push of a "command_result").

#include "core/kernel/clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace korvo::dev {

class DemoCommands {
public:
    static constexpr qint64 stepSeconds = 2;

    // `clock` must outlive the object; the history is laid out back from its now.
    explicit DemoCommands(Clock &clock = defaultClock());

    // The site's commands, in order; empty for other sites.
    [[nodiscard]] QJsonArray commands(const QString &slug) const;
    [[nodiscard]] std::optional<QJsonObject> command(const QString &slug, const QString &id) const;

    // Told once when a run started by a challenge ends: the site, the run as
    // the backend answers it, and the requester's e-mail.
    using FinishedRun = std::function<void(const QString &slug, const QJsonObject &run, const QString &email)>;
    void setOnFinished(FinishedRun onFinished) { m_onFinished = std::move(onFinished); }

    // Brings every run up to now, as if each were read; `verified` takes the
    // requester's e-mail and a challenge id.
    template<typename F>
    void advanceAll(F verified)
    {
        for (auto &[slug, runs] : m_runs) {
            for (Run &run : runs)
                advance(slug, run, verified(run.requestedBy.value(QStringLiteral("email")).toString(), run.challengeId));
        }
    }

    // A run waiting for its challenge; it starts once `verified` says so.
    void addPendingRun(const QString &slug, const QString &runId, const QJsonObject &command,
                       const QString &challengeId, const QString &email, const QString &name);
    // The site's runs, newest first, each advanced to now; `verified` tells
    // whether a challenge has been verified.
    template<typename F>
    [[nodiscard]] QJsonArray runs(const QString &slug, F verified, const QString &commandId = {})
    {
        QJsonArray out;
        for (Run &run : m_runs[slug]) {
            advance(slug, run, verified(run.challengeId));
            if (commandId.isEmpty() || run.commandId == commandId)
                out.append(toJson(run));
        }
        return out;
    }
    template<typename F>
    [[nodiscard]] std::optional<QJsonObject> run(const QString &slug, const QString &runId, F verified)
    {
        for (Run &run : m_runs[slug]) {
            if (run.id == runId) {
                advance(slug, run, verified(run.challengeId));
                return toJson(run);
            }
        }
        return std::nullopt;
    }

private:
    struct Run {
        QString id;
        QString commandId;
        QString label;
        QString status;                   // "pending", "running", or how it ended
        QString challengeId;              // empty for a past run
        QJsonObject requestedBy;
        QString source = QStringLiteral("korvo");
        std::optional<QDateTime> startedAt;
        QJsonArray steps;                 // the command's steps
        QJsonArray results;               // fixed for a past run
        bool failsAtSecondStep = false;
    };

    // Moves a run on to now; a run started by a challenge that ends here is
    // told to the finished hook.
    void advance(const QString &slug, Run &run, bool verified);
    [[nodiscard]] QJsonObject toJson(const Run &run) const;
    void seed();

    Clock &m_clock;
    std::map<QString, QList<Run>> m_runs; // newest first
    FinishedRun m_onFinished;
};

} // namespace korvo::dev
