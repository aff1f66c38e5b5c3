/*
 * Feeds one block of the scenarios section, either a card listing one group of scenarios or a
 * notice about loading or stale data, as m_block decides. The watched state is turned into m_view
 * together with the busy keys, error lines and expanded flags, and the rows are then synced into
 * the list model. Triggering and cancelling both end in runMutation(), which marks the key busy,
 * calls the board and records the outcome. The flows may outlive the model, so they check a
 * guarded pointer after waiting and before touching its members.
 */
#include "features/site_ops/ui/demoscenariosmodel.h"

#include "core/kernel/async.h"
#include "features/site_ops/data/scenarioexception.h"
#include "features/site_ops/state/demoscenarios.h"
#include "features/site_ops/ui/siteopsmodals.h"
#include "ui/modal/snackbar.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

void startScenarioFlow(QCoro::Task<> task)
{
    fireAndForget(std::move(task), u"scenarios"_s);
}

const auto &demoScenarioBoard()
{
    // Converted once, on the first call, so that each use asks for the provider with the same key.
    static const QString site = QString::fromUtf16(kDemoScenariosSite);
    return demoScenariosProvider(site);
}

} // namespace

QVariant ScenarioRowsModel::data(const QModelIndex &index, int role) const
{
    if (!validIndex(index))
        return {};
    // Gives each delegate the card model itself, which is why the row model must be created with a
    // DemoScenariosModel as its parent; with another parent the cast yields null.
    if (role == CardRole)
        return QVariant::fromValue(qobject_cast<DemoScenariosModel *>(parent()));
    if (role != ScenarioRole)
        return {};
    return QVariant::fromValue(rowAt(index.row()));
}

QHash<int, QByteArray> ScenarioRowsModel::roleNames() const
{
    return {{ScenarioRole, QByteArrayLiteral("scenario")}, {CardRole, QByteArrayLiteral("cardModel")}};
}

void ScenarioRowsModel::setRows(const QList<ScenarioRowView> &rows)
{
    // Rows are paired by key, so a scenario whose other fields changed still counts as the same
    // row.
    syncRows(rows, [](const ScenarioRowView &a, const ScenarioRowView &b) { return a.key == b.key; }, ScenarioRole);
}

DemoScenariosModel::DemoScenariosModel(QObject *parent)
    : ScreenViewModel(parent)
{
    auto *rowModel = new ScenarioRowsModel(this);
    m_rowModel = rowModel;
    connect(this, &DemoScenariosModel::changed, rowModel, [this, rowModel] { rowModel->setRows(m_view.rows); });
    watchState([]() -> const auto & { return demoScenariosSectionStateProvider; },
               [this](const DemoScenariosSectionState &state) {
                   m_state = state;
                   // Started from defaults each time, so nothing shown by a former block or state
                   // is carried over.
                   m_view = DemoScenariosView();
                   const ScenarioGroups *groups = state.groups.valueOrNull();
                   bool needsTicker = false;
                   if (const std::optional<ScenarioCardKind> card = kind()) {
                       if (groups) {
                           // A row state lasts while its scenario stays in this card.
                           const QList<Scenario> &list = (*groups)[*card];
                           // erase() returns the next iterator, so the loop must not advance again
                           // after it. With "a" and "b" stored and only "b" in the list, "a" is
                           // dropped and has no stored state should it return.
                           for (auto it = m_expanded.begin(); it != m_expanded.end();) {
                               const bool kept = std::any_of(list.cbegin(), list.cend(),
                                                             [&](const Scenario &s) { return s.key == it.key(); });
                               it = kept ? std::next(it) : m_expanded.erase(it);
                           }
                           m_view = demoScenariosCardView(*groups, *card, clockNow(), m_busy, m_errors, m_expanded);
                           // Ticks are needed only while some scenario's last request is running;
                           // a card without one is not rebuilt by the timer.
                           needsTicker = std::any_of(list.cbegin(), list.cend(), [](const Scenario &s) {
                               return s.lastRequest && s.lastRequest->state == ScenarioRequestState::running;
                           });
                       }
                   } else if (m_block == DemoScenariosBlockNs::Load) {
                       // The loading block shows just as long as there are no groups to show.
                       m_view.shown = !groups;
                   } else {
                       // Stale means both at once: older groups are still held and the latest
                       // state carries an error. An error with no groups does not show this block.
                       m_view.shown = groups && state.groups.hasError();
                       m_view.staleTitle = scenariotexts::staleTitle(state.boardAgeSeconds);
                   }
                   // Called for every kind of block, so the timer also stops when the model leaves
                   // a card or its groups are gone.
                   updateTicker(needsTicker);
                   // The predicate is false for any groups, so loaded data is not reported as
                   // empty even when a card has no scenarios.
                   return statusOf(state.groups, [](const ScenarioGroups &) { return false; });
               },
               scenarioErrorText);
}

DemoScenariosModel::~DemoScenariosModel() = default;

void DemoScenariosModel::setBlock(int block)
{
    if (block == m_block)
        return;
    m_block = block;
    // The expanded flags belong to the old block's list. Busy keys and errors stay, since a
    // request may still be under way.
    m_expanded.clear();
    Q_EMIT blockChanged();
    inputChanged();
}

std::optional<ScenarioCardKind> DemoScenariosModel::kind() const
{
    switch (m_block) {
    case DemoScenariosBlockNs::Running:
        return ScenarioCardKind::running;
    case DemoScenariosBlockNs::Available:
        return ScenarioCardKind::available;
    case DemoScenariosBlockNs::Cooling:
        return ScenarioCardKind::cooling;
    // Any other block value is not a card: it has no rows, and scenario() finds nothing for it.
    default:
        return std::nullopt;
    }
}

std::optional<Scenario> DemoScenariosModel::scenario(const QString &key) const
{
    const ScenarioGroups *groups = m_state.groups.valueOrNull();
    const std::optional<ScenarioCardKind> card = kind();
    if (!groups || !card)
        return std::nullopt;
    // Only this card's own group is searched, so a key that has moved to another group is no
    // longer found and its flow ends without a request.
    for (const Scenario &s : (*groups)[*card]) {
        if (s.key == key)
            return s;
    }
    return std::nullopt;
}

QDateTime DemoScenariosModel::clockNow() const
{
    return container().read(scenarioClockProvider)().toUTC();
}

void DemoScenariosModel::updateTicker(bool needed)
{
    if (!needed) {
        m_ticker.stop();
        return;
    }
    // Each tick leads to a rebuild, which comes back here. Leaving an active timer alone keeps it
    // from being restarted by its own ticks.
    if (m_ticker.isActive())
        return;
    // The time services are read on first need and then kept for later timers.
    if (!m_time.timers)
        m_time = container().read(clockProvider);
    const QPointer<DemoScenariosModel> self(this);
    m_ticker = m_time.timers->repeating(1000, [self] {
        if (self)
            self->inputChanged();
    });
}

void DemoScenariosModel::setExpanded(const QString &key, bool expanded)
{
    // A false is stored too, so a row closed by hand differs from one that was never touched.
    m_expanded.insert(key, expanded);
    flowChanged();
}

void DemoScenariosModel::retry()
{
    if (!isAttached())
        return;
    DemoScenarios &board = container().read(demoScenarioBoard().notifier());
    startScenarioFlow(board.reload());
}

void DemoScenariosModel::trigger(const QString &key, QQuickItem *context)
{
    // A key with a request under way ignores further presses; other scenarios can still be
    // triggered.
    if (!isAttached() || m_busy.contains(key))
        return;
    startScenarioFlow(triggerFlow(key, QPointer<QQuickItem>(context)));
}

void DemoScenariosModel::cancel(const QString &key, QQuickItem *context)
{
    if (!isAttached() || m_busy.contains(key))
        return;
    startScenarioFlow(cancelFlow(key, QPointer<QQuickItem>(context)));
}

QCoro::Task<> DemoScenariosModel::triggerFlow(QString key, QPointer<QQuickItem> context)
{
    // This is a copy, so the texts used after the question stay valid even if the groups are
    // reloaded while it is open.
    const std::optional<Scenario> found = scenario(key);
    if (!found)
        co_return;
    const QPointer<DemoScenariosModel> self(this);
    const std::shared_ptr<const SiteOpsModals> modals = container().read(siteOpsModalsProvider);
    modal::KorvoConfirmSpec spec;
    spec.title = scenariotexts::confirmTitle(*found);
    spec.message = scenariotexts::confirmMessage(*found);
    spec.confirmLabel = QString::fromUtf16(scenariotexts::trigger);
    const bool confirmed = co_await modals->confirm(context, spec);
    // The card may have gone while the question was open.
    if (!confirmed || !self)
        co_return;
    co_await runMutation(key, true, scenariotexts::triggered(*found), context);
}

QCoro::Task<> DemoScenariosModel::cancelFlow(QString key, QPointer<QQuickItem> context)
{
    const std::optional<Scenario> found = scenario(key);
    if (!found)
        co_return;
    // Cancelling goes straight to the request, with no question first.
    co_await runMutation(key, false, scenariotexts::cancelRequested(*found), context);
}

QCoro::Task<> DemoScenariosModel::runMutation(QString key, bool trigger, QString success,
                                              QPointer<QQuickItem> context)
{
    // Checked again because trigger() looked before the question was asked. If two questions for
    // one key are both confirmed, the second finds the key busy and ends here. Nothing is awaited
    // between this check and the insert below, so no other flow can slip in between.
    if (m_busy.contains(key))
        co_return;
    const QPointer<DemoScenariosModel> self(this);
    // Taken now: the outcome is told in this window even when the card has gone.
    const modal::SnackBarMessenger messenger(context.data());
    m_busy.insert(key);
    // The old error goes as the new attempt begins, so the row does not show busy and failed
    // together.
    m_errors.remove(key);
    flowChanged();
    std::exception_ptr unhandled;
    std::optional<QString> error;
    bool done = false;
    try {
        DemoScenarios &board = container().read(demoScenarioBoard().notifier());
        if (trigger)
            co_await board.trigger(key);
        else
            co_await board.cancel(key);
        done = true;
    } catch (const ScenarioException &e) {
        // The exception's own detail is preferred, and the general text stands in when there is
        // none.
        error = e.detail() ? *e.detail() : scenarioErrorText(std::current_exception());
    } catch (const ActingReadOnlyException &e) {
        error = e.message();
    } catch (...) {
        // Held back rather than let through, so that the key is released below before the
        // exception leaves the coroutine.
        unhandled = std::current_exception();
    }
    // Does not depend on the card: the messenger was made before the wait, so success is told even
    // if the model has been destroyed.
    if (done && messenger.available())
        messenger.show(success);
    // Busy ends on success and on every failure alike; otherwise trigger() and cancel() would
    // refuse this key from then on.
    if (self) {
        m_busy.remove(key);
        if (error)
            m_errors.insert(key, *error);
        flowChanged();
    }
    // Any other failure is not the card's to show: it goes to the error sink.
    if (unhandled)
        std::rethrow_exception(unhandled);
}

} // namespace korvo

#include "moc_demoscenariosmodel.cpp"
