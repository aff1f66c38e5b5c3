#pragma once
// Site commands as shared state: the client, a site's commands with their
// newest runs (read by the commands card), a command's history, and the
// clock and visibility the card reads.

#include "core/kernel/providers.h"
#include "features/site_ops/data/sitecommandmodels.h"
#include "features/site_ops/data/tolvancommandsclient.h"
#include "features/stepup/data/stepupmodels.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace korvo {

// Built on the watched backend client; kept for the run.
extern const Provider<std::shared_ptr<TolvanCommandsClient>> tolvanCommandsClientProvider;

struct SiteCommandsSnapshot {
    QList<SiteCommand> commands;
    CommandFactors factors;
    QHash<QString, CommandRun> newestRuns;

    [[nodiscard]] bool empty() const { return commands.isEmpty(); }
    bool operator==(const SiteCommandsSnapshot &) const = default;
};

// One site's commands. A failed list is the provider's error; a failed runs
// request only leaves every command without a last run.
class SiteCommands : public AsyncNotifier<SiteCommandsSnapshot> {
public:
    explicit SiteCommands(QString slug)
        : m_slug(std::move(slug))
    {
    }

    QCoro::Task<SiteCommandsSnapshot> build() override;
    // Loads again with the last snapshot kept meanwhile; a failure becomes
    // the error state and is not thrown.
    QCoro::Task<> reload();
    // The view-as gate first, then the command's step-up challenge with the
    // commands clock's now.
    QCoro::Task<StepUpChallenge> challenge(SiteCommand command);

    [[nodiscard]] const QString &slug() const { return m_slug; }

private:
    QString m_slug;
};

// Keyed by site slug; disposed when unwatched; a failure stays until reload().
extern const Family<AsyncNotifierProvider<SiteCommands>, QString> siteCommandsProvider;

// The "now" of the commands views: the freshness clock.
extern const Provider<std::function<QDateTime()>> commandsClockProvider;

// Commands are hidden while someone is viewed as.
extern const Provider<bool> siteCommandsVisibleProvider;

struct CommandHistoryKey {
    QString slug;
    QString commandId;

    bool operator==(const CommandHistoryKey &) const = default;
    [[nodiscard]] QString toString() const { return slug + u'/' + commandId; }
};
[[nodiscard]] inline size_t qHash(const CommandHistoryKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.slug, key.commandId);
}

// A command's past runs in the backend's order, with the number of entries
// that could not be read.
extern const Family<FutureProvider<CommandRunList>, CommandHistoryKey> commandHistoryProvider;

} // namespace korvo
