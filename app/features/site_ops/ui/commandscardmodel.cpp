/*
 * Holds the state behind a card of site commands and drives a run from the button press to the
 * reload afterwards. The watched provider state, the error lines and the id being started are
 * merged into m_view, and each change of it is pushed into the row model. The flows are coroutines
 * that outlive the call that began them, so they hold guarded pointers and compare m_generation
 * after a wait. startAfresh() raises that number when the site or identity changes, which cuts
 * older flows off from the shared state.
 */
#include "features/site_ops/ui/commandscardmodel.h"

#include "core/kernel/async.h"
#include "domain/session/actingas.h"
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
    // An exception_ptr can only be inspected by throwing it again. A step-up refusal without a
    // code, or with one outside the list, gives false, as does any other exception type.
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
    : ScreenViewModel(parent)
{
    auto *rowModel = new CommandRowsModel(this);
    m_rowModel = rowModel;
    // The row model is filled from m_view on changed(), so it follows the same view that the state
    // property returns.
    connect(this, &CommandsCardModel::changed, rowModel, [this, rowModel] { rowModel->setRows(m_view.rows); });
    watchState([this]() -> const auto & { return commandsCardStateProvider(m_slug); },
               [this](const CommandsCardState &state) {
                   // The full state is kept beside the view because command() needs the whole
                   // SiteCommand, with its floor, steps and confirmation text, which a row does
                   // not carry.
                   m_state = state;
                   m_view = CommandsCardView::of(state, m_errors, m_starting);
                   return statusOf(state.list, &CommandsCardList::isEmpty);
               },
               [](std::exception_ptr error) {
                   return commandErrorText(std::move(error), QString(commandtexts::couldNotStart));
               });
    // Under a plain QCoreApplication the cast gives null, and there is no reload on activation.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &CommandsCardModel::onApplicationState);
}

CommandsCardModel::~CommandsCardModel() = default;

void CommandsCardModel::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    // Another site: its own error lines.
    startAfresh();
    Q_EMIT slugChanged();
    inputChanged();
}

void CommandsCardModel::screenAttached()
{
    // Viewing as someone begins or ends: another identity's card.
    listen(isActingProvider, [this](const bool &) {
        startAfresh();
        inputChanged();
    });
}

void CommandsCardModel::startAfresh()
{
    ++m_generation;
    m_errors.clear();
    m_starting.reset();
}

void CommandsCardModel::onApplicationState(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive && isAttached() && !m_slug.isEmpty())
        start(reload());
}

std::optional<SiteCommand> CommandsCardModel::command(const QString &id) const
{
    if (const CommandsCardList *list = m_state.list.valueOrNull())
        return list->command(id);
    return std::nullopt;
}

QAbstractListModel *CommandsCardModel::rowModel() const
{
    return m_rowModel;
}

void CommandsCardModel::run(const QString &commandId, QQuickItem *context)
{
    const std::optional<SiteCommand> found = command(commandId);
    // One start at a time for the whole card: while any command is being started, a press on
    // another row is dropped too.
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
    // The lambda captures nothing and takes its values as parameters, because parameters are
    // copied into the coroutine frame. Captures would live in the temporary closure, which is gone
    // once the coroutine first suspends and start() returns.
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
    // Only a provider the container already holds is reloaded; otherwise there is no list on show
    // to refresh.
    if (!container().exists(provider))
        co_return;
    SiteCommands &notifier = container().read(provider.notifier());
    co_await notifier.reload();
}

QCoro::Task<> CommandsCardModel::runFlow(SiteCommand command, QPointer<QQuickItem> context)
{
    QPointer<CommandsCardModel> self(this);
    const QString slug = m_slug;
    // If the flow begins at generation 3 and the site changes, m_generation becomes 4 and
    // current() is false from then on. The flow then leaves without resetting m_starting:
    // startAfresh() has already done so, and a newer flow may have set it again.
    const quint64 generation = m_generation;
    // After each wait: the card is still shown, on the site and for the
    // identity the flow began with.
    const auto current = [&self, generation] { return self && self->m_generation == generation; };
    const std::shared_ptr<const SiteOpsModals> modals = container().read(siteOpsModalsProvider);
    // Claims read once, at the press.
    const std::optional<FlClaims> claims = container().read(flClaimsProvider);
    // Missing claims count as not allowed. The refusal becomes the row's error line, and no
    // question is asked.
    if (!claims || !claims->canRunCommand(slug, command.floor)) {
        m_errors.insert(command.id, commandRoleGateLine(command.floor));
        flowChanged();
        co_return;
    }
    modal::KorvoConfirmSpec spec;
    spec.title = command.label;
    spec.message = command.confirmationText;
    spec.confirmLabel = QString(commandtexts::runConfirm);
    const bool confirmed = co_await modals->confirm(context, spec);
    // Nothing has been changed yet, so a declined question leaves the card as it was, an earlier
    // error line included.
    if (!confirmed || !current())
        co_return;

    // From here until m_starting is reset buttonsEnabled() is false, so every path that ends with
    // the flow still current must reset it.
    m_starting = command.id;
    m_errors.remove(command.id);
    flowChanged();
    std::exception_ptr failure;
    try {
        SiteCommands &notifier = container().read(siteCommandsProvider(slug).notifier());
        const StepUpChallenge challenge = co_await notifier.challenge(command);
        if (!current())
            co_return;
        const QString title = u"Run "_s + command.label;
        const std::optional<StepUpResult> result = co_await modals->stepUp(context, challenge, title);
        if (!current())
            co_return;
        // No result from the step-up is not an error: the buttons come back and no line is
        // written.
        if (!result) {
            m_starting.reset();
            flowChanged();
            co_return;
        }
        // The result's run id, else the challenge's.
        QString runId = result->runId.value_or(QString());
        if (runId.isEmpty())
            runId = challenge.runId.value_or(QString());
        // Released before the sheet opens, since the start is over; the card's buttons do not wait
        // for the sheet to close.
        m_starting.reset();
        if (runId.isEmpty()) {
            m_errors.insert(command.id, QString(commandtexts::verifiedNoRun));
            flowChanged();
            co_return;
        }
        flowChanged();
        const std::optional<QString> label = command.label;
        co_await modals->runSheet(context, runId, slug, label, command.steps);
        // Only the card's existence matters here, not the generation: the history key is built
        // from the slug and command the flow began with, so it is right even after a change of
        // site. The reload below works on the present m_slug and so does need current().
        if (!self)
            co_return;
        const auto &history = commandHistoryProvider(CommandHistoryKey{slug, command.id});
        if (container().exists(history))
            container().invalidate(history);
        if (!current())
            co_return;
        co_await reload();
    } catch (...) {
        // Kept for later because co_await is not allowed inside a catch handler, and the reload
        // after a refusal has to be awaited.
        failure = std::current_exception();
    }
    // A failure that arrives after a change of site or identity is dropped, as its error line
    // would land on another card.
    if (!failure || !current())
        co_return;
    m_starting.reset();
    m_errors.insert(command.id, commandErrorText(failure, QString(commandtexts::couldNotStart)));
    flowChanged();
    if (reloadsAfter(failure))
        co_await reload();
}

} // namespace korvo

#include "moc_commandscardmodel.cpp"
