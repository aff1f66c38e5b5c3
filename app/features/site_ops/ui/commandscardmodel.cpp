#include "features/site_ops/ui/commandscardmodel.h"

#include "core/kernel/async.h"
#include "domain/session/claimsproviders.h"
#include "features/site_ops/state/commandtexts.h"
#include "features/site_ops/ui/commandrowsmodel.h"
#include "features/site_ops/ui/siteopsmodals.h"
#include "features/stepup/data/stepupexception.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

void start(QCoro::Task<> task)
{
    fireAndForget(std::move(task), u"commands"_s);
}

// The refusals after which the command's row may have changed.
bool reloadsAfter(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const StepUpException &e) {
        static const QStringList codes{u"command_changed"_s, u"command_not_available"_s, u"command_incomplete"_s,
                                       u"factors_not_ready"_s};
        return e.code() && codes.contains(*e.code());
    } catch (...) {
        return false;
    }
}

} // namespace

CommandsCardModel::CommandsCardModel(QObject *parent)
    : ViewModel(parent)
{
    auto *rowModel = new CommandRowsModel(this);
    m_rowModel = rowModel;
    connect(this, &CommandsCardModel::changed, rowModel, [this, rowModel] { rowModel->setRows(rows()); });
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &CommandsCardModel::onApplicationState);
}

CommandsCardModel::~CommandsCardModel() = default;

void CommandsCardModel::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    // Another site: its own snapshot and error lines.
    m_snapshot.reset();
    m_errors.clear();
    m_starting.reset();
    if (isAttached())
        subscribe();
    Q_EMIT slugChanged();
    Q_EMIT changed();
}

void CommandsCardModel::attached()
{
    listen(siteCommandsVisibleProvider, [this](const bool &visible) {
        m_visible = visible;
        Q_EMIT changed();
    }, true);
    listen(commandsClockProvider, [this](const std::function<QDateTime()> &now) {
        m_now = now;
        Q_EMIT changed();
    }, true);
    listen(flClaimsProvider, [this](const std::optional<FlClaims> &claims) {
        m_claims = claims;
        Q_EMIT changed();
    }, true);
    subscribe();
}

void CommandsCardModel::subscribe()
{
    m_commands = Subscription();
    if (m_slug.isEmpty())
        return;
    m_commands = container().listen(siteCommandsProvider(m_slug), [this](const AsyncValue<SiteCommandsSnapshot> &state) {
        // A reload keeps the last snapshot on screen, and so does a failed one.
        if (state.hasValue() && !(state.hasError() && m_snapshot))
            m_snapshot = state.value();
        Q_EMIT changed();
    }, true);
}

void CommandsCardModel::onApplicationState(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive && isAttached() && !m_slug.isEmpty())
        start(reload());
}

bool CommandsCardModel::shown() const
{
    return m_visible && m_snapshot && !m_snapshot->empty();
}

bool CommandsCardModel::setupNeeded() const
{
    return m_snapshot && !m_snapshot->factors.ready;
}

int CommandsCardModel::headerCount() const
{
    if (!m_snapshot || !m_snapshot->factors.ready)
        return -1;
    return int(m_snapshot->commands.size());
}

QString CommandsCardModel::headerNote() const
{
    return setupNeeded() ? QString(commandtexts::verificationNeeded) : QString();
}

QString CommandsCardModel::title() { return QString(commandtexts::cardTitle); }
QString CommandsCardModel::setupTitle() { return QString(commandtexts::setupTitle); }
QString CommandsCardModel::setupSubtitle() { return QString(commandtexts::setupSubtitle); }
QString CommandsCardModel::historyLabel() { return QString(commandtexts::history); }
QString CommandsCardModel::runLabel() { return QString(commandtexts::run); }

bool CommandsCardModel::mayRun(const SiteCommand &command) const
{
    return m_claims && m_claims->canRunCommand(m_slug, command.floor);
}

std::optional<SiteCommand> CommandsCardModel::command(const QString &id) const
{
    if (!m_snapshot)
        return std::nullopt;
    for (const SiteCommand &c : m_snapshot->commands) {
        if (c.id == id)
            return c;
    }
    return std::nullopt;
}

QList<CommandRowView> CommandsCardModel::rows() const
{
    QList<CommandRowView> rows;
    if (!shown() || setupNeeded())
        return rows;
    const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
    for (const SiteCommand &c : m_snapshot->commands) {
        CommandRowView row;
        row.id = c.id;
        row.label = c.label;
        row.description = c.description.trimmed();
        const auto newest = m_snapshot->newestRuns.constFind(c.id);
        row.lastRun = lastRunLine(newest == m_snapshot->newestRuns.cend() ? std::nullopt : std::optional(*newest), now);
        row.error = m_errors.value(c.id);
        const bool may = mayRun(c);
        if (!may) {
            row.gateLine = commandRoleGateLine(c.floor);
            row.gateKey = roleGateKey + c.id;
        } else if (!c.armedReady) {
            row.gateLine = commandNotReadyLine(c.armedReasons);
            row.gateKey = notReadyKey + c.id;
        }
        row.canRun = may && c.armedReady;
        row.busy = m_starting == c.id;
        row.rowKey = rowKey + c.id;
        row.runKey = runButtonKey + c.id;
        row.historyKey = historyKey + c.id;
        row.runSpoken = u"Run "_s + c.label;
        row.historySpoken = u"History of "_s + c.label;
        rows << row;
    }
    return rows;
}

QAbstractListModel *CommandsCardModel::rowModel() const
{
    return m_rowModel;
}

void CommandsCardModel::run(const QString &commandId, QQuickItem *context)
{
    const std::optional<SiteCommand> found = command(commandId);
    if (!found || m_starting)
        return;
    start(runFlow(*found, QPointer<QQuickItem>(context)));
}

void CommandsCardModel::openHistory(const QString &commandId, QQuickItem *context)
{
    const std::optional<SiteCommand> found = command(commandId);
    if (!found || m_starting || !isAttached())
        return;
    const std::shared_ptr<const SiteOpsModals> modals = container().read(siteOpsModalsProvider);
    start(modals->history(context, *found, m_slug));
}

void CommandsCardModel::setUp(QQuickItem *context)
{
    if (!isAttached())
        return;
    const std::shared_ptr<const SiteOpsModals> modals = container().read(siteOpsModalsProvider);
    QPointer<CommandsCardModel> self(this);
    start([](std::shared_ptr<const SiteOpsModals> modals, QPointer<QQuickItem> context,
             QPointer<CommandsCardModel> self) -> QCoro::Task<> {
        const bool finished = co_await modals->enrollment(context);
        Q_UNUSED(finished);
        // Whatever the result: the factors may have changed.
        if (self)
            co_await self->reload();
    }(modals, QPointer<QQuickItem>(context), self));
}

QCoro::Task<> CommandsCardModel::reload()
{
    if (!isAttached() || m_slug.isEmpty())
        co_return;
    const auto &provider = siteCommandsProvider(m_slug);
    if (!container().exists(provider))
        co_return;
    SiteCommands &notifier = container().read(provider.notifier());
    co_await notifier.reload();
}

QCoro::Task<> CommandsCardModel::runFlow(SiteCommand command, QPointer<QQuickItem> context)
{
    QPointer<CommandsCardModel> self(this);
    const std::shared_ptr<const SiteOpsModals> modals = container().read(siteOpsModalsProvider);
    // Claims read once, at the press.
    const std::optional<FlClaims> claims = container().read(flClaimsProvider);
    if (!claims || !claims->canRunCommand(m_slug, command.floor)) {
        m_errors.insert(command.id, commandRoleGateLine(command.floor));
        Q_EMIT changed();
        co_return;
    }
    modal::KorvoConfirmSpec spec;
    spec.title = command.label;
    spec.message = command.confirmationText;
    spec.confirmLabel = QString(commandtexts::runConfirm);
    const bool confirmed = co_await modals->confirm(context, spec);
    if (!confirmed || !self)
        co_return;

    m_starting = command.id;
    m_errors.remove(command.id);
    Q_EMIT changed();
    const QString slug = m_slug;
    std::exception_ptr failure;
    try {
        SiteCommands &notifier = container().read(siteCommandsProvider(slug).notifier());
        const StepUpChallenge challenge = co_await notifier.challenge(command);
        if (!self)
            co_return;
        const QString title = u"Run "_s + command.label;
        const std::optional<StepUpResult> result = co_await modals->stepUp(context, challenge, title);
        if (!self)
            co_return;
        if (!result) {
            m_starting.reset();
            Q_EMIT changed();
            co_return;
        }
        const QString runId = result->runId.value_or(challenge.runId.value_or(QString()));
        m_starting.reset();
        if (runId.isEmpty()) {
            m_errors.insert(command.id, QString(commandtexts::verifiedNoRun));
            Q_EMIT changed();
            co_return;
        }
        Q_EMIT changed();
        const std::optional<QString> label = command.label;
        co_await modals->runSheet(context, runId, slug, label, command.steps);
        if (!self)
            co_return;
        const auto &history = commandHistoryProvider(CommandHistoryKey{slug, command.id});
        if (container().exists(history))
            container().invalidate(history);
        co_await reload();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self)
        co_return;
    m_starting.reset();
    m_errors.insert(command.id, commandErrorText(failure, QString(commandtexts::couldNotStart)));
    Q_EMIT changed();
    if (reloadsAfter(failure))
        co_await reload();
}

} // namespace korvo

#include "moc_commandscardmodel.cpp"
