/*
 * Turns the board state of one site into the content QML draws, and carries the board's writes,
 * deletions and jumps. The input setters, the busy flag and the list toggles signal a change,
 * which leads to inputChanged() and a new pass through apply(), where m_content is built from the
 * state, the section and the clock. run() and deleteObject() pack their steps into hooks for a
 * shared loop and mark the view busy through m_busy. These flows can outlive the view model, so
 * they work on copies and ask m_alive before touching members. A jump to the other section waits
 * in m_pendingJump until apply() runs for that section.
 */
#include "features/oncall/ui/oncallboardviewmodel.h"

#include "core/freshness/freshnessclock.h"
#include "core/kernel/async.h"
#include "features/oncall/state/oncallboarddata.h"
#include "features/oncall/state/siteoncall.h"
#include "ui/people/teamerrors.h"
#include "features/oncall/ui/oncalldeletions.h"
#include "features/oncall/ui/oncallscroll.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "ui/modal/modalhelpers.h"
#include "ui/modal/snackbar.h"

#include <QMetaObject>
#include <QQuickWindow>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo::teamui {

namespace {
// How many frames a pending jump waits for its card.
constexpr int kPendingJumpFrames = 10;
} // namespace

// A missing subtitle or value becomes an empty string, so the row's fields hold plain text and no
// optional.
DeleteRowFields deleteRowFields(const Deletable &deletable)
{
    DeleteRowFields fields;
    fields.ok = deletable.ok;
    fields.subtitle = deleteRowSubtitle(deletable).value_or(QString());
    fields.value = deleteRowValue(deletable).value_or(QString());
    return fields;
}

OnCallBoardViewModel::OnCallBoardViewModel(QObject *parent)
    : ScreenViewModel(parent)
{
    connect(this, &OnCallBoardViewModel::inputsChanged, this, &OnCallBoardViewModel::inputChanged);
    // Busy changes and toggles rebuild too, so the stamp, the week and every
    // "now" question follow the clock between board reads.
    connect(this, &OnCallBoardViewModel::busyChanged, this, &OnCallBoardViewModel::inputChanged);
    connect(this, &OnCallBoardViewModel::openListsChanged, this, &OnCallBoardViewModel::inputChanged);
    // The provider is chosen inside a lambda, from the m_siteId of the moment it is called; at
    // construction the id is still empty.
    watchState([this]() -> const auto & { return onCallBoardStateProvider(m_siteId); },
               [this](const OnCallBoardState &state) { return apply(state); }, teamErrorText);
}

// Running flows hold their own copy of this shared flag. Once it is false they must leave every
// member alone, setBusy() included.
OnCallBoardViewModel::~OnCallBoardViewModel()
{
    *m_alive = false;
}

void OnCallBoardViewModel::setSiteId(const QString &siteId)
{
    if (m_siteId == siteId)
        return;
    m_siteId = siteId;
    Q_EMIT inputsChanged();
}

void OnCallBoardViewModel::setSiteName(const QString &siteName)
{
    if (m_siteName == siteName)
        return;
    m_siteName = siteName;
    Q_EMIT inputsChanged();
}

void OnCallBoardViewModel::setSection(int section)
{
    // Any number but 1 means the on-call section, so 0, 2 and -1 all select it.
    const OnCallSection next = section == 1 ? OnCallSection::escalation : OnCallSection::onCall;
    if (m_section == next)
        return;
    m_section = next;
    Q_EMIT inputsChanged();
}

void OnCallBoardViewModel::setContext(QQuickItem *context)
{
    if (m_context == context)
        return;
    m_context = context;
    Q_EMIT inputsChanged();
}

ScreenStatus OnCallBoardViewModel::apply(const OnCallBoardState &state)
{
    ProviderContainer &c = container();
    // The empty optional marks the first state. Later passes skip this block, so a rebuild does
    // not reset a list the user has toggled.
    if (!m_listsOpenByDefault) {
        m_listsOpenByDefault = c.read(onCallListsOpenByDefaultProvider);
        m_weekOpen = *m_listsOpenByDefault;
        m_coverageOpen = *m_listsOpenByDefault;
    }
    // One clock reading serves the whole build, so the parts of the content agree on the time.
    const QDateTime now = c.read(onCallClockProvider)();
    m_content = OnCallBoardContent::of(state, m_section, m_siteName, now, c.read(staleAfterProvider));
    // The jump is started here because the section changes only after jump() has returned control
    // to the router and the host. Repeated rebuilds do no harm: while a check is queued,
    // attemptPendingJump() returns at once and the frame count goes on.
    if (!m_siteId.isEmpty() && !state.noRight && m_pendingJump && m_pendingJump->section == m_section)
        attemptPendingJump(kPendingJumpFrames);
    if (m_content.board)
        seedOpenShiftLists();
    return statusOf(state.board, [](const OnCallBoard &) { return false; });
}

QDateTime OnCallBoardViewModel::now() const
{
    // Without a usable container the last build's reading stands in; before the first build that
    // is an invalid QDateTime.
    if (!isAttached() || container().isDisposed())
        return m_content.now;
    return container().read(onCallClockProvider)();
}

// The form factor is no input of the content, so its signal is not tied to inputChanged() and a
// resize does not rebuild the board.
void OnCallBoardViewModel::setFormFactor(int formFactor)
{
    if (m_formFactor == formFactor)
        return;
    m_formFactor = formFactor;
    Q_EMIT formFactorChanged();
}

void OnCallBoardViewModel::setWeekOpen(bool open)
{
    if (m_weekOpen == open)
        return;
    m_weekOpen = open;
    Q_EMIT openListsChanged();
}

void OnCallBoardViewModel::setCoverageOpen(bool open)
{
    if (m_coverageOpen == open)
        return;
    m_coverageOpen = open;
    Q_EMIT openListsChanged();
}

// A function call has no notify signal of its own, so a caller has to ask again after
// openListsChanged.
bool OnCallBoardViewModel::shiftListOpen(const QString &scheduleId) const
{
    return m_openShiftLists.contains(scheduleId);
}

void OnCallBoardViewModel::setShiftListOpen(const QString &scheduleId, bool open)
{
    if (m_openShiftLists.contains(scheduleId) == open)
        return;
    if (open)
        m_openShiftLists.insert(scheduleId);
    else
        m_openShiftLists.remove(scheduleId);
    Q_EMIT openListsChanged();
}

// With lists open by default, a schedule met for the first time opens; one
// the user closed stays closed, since it is already seen.
void OnCallBoardViewModel::seedOpenShiftLists()
{
    if (!m_listsOpenByDefault.value_or(false) || !m_content.board)
        return;
    bool opened = false;
    // Ids stay in m_seenSchedules even when a schedule leaves the board. If A and B open first,
    // the user closes A, and the next board has A, B and C, only C is opened.
    for (const BoardSchedule &schedule : m_content.board->schedules) {
        if (m_seenSchedules.contains(schedule.id))
            continue;
        m_seenSchedules.insert(schedule.id);
        m_openShiftLists.insert(schedule.id);
        opened = true;
    }
    // The signal leads back to apply() and so to this method. The next pass finds every schedule
    // seen and stays silent, which ends the cycle; an unconditional emit would keep it going.
    if (opened)
        Q_EMIT openListsChanged();
}

void OnCallBoardViewModel::registerAnchor(const QString &key, QQuickItem *item)
{
    if (!key.isEmpty() && item)
        m_anchors.insert(key, item);
}

QQuickItem *OnCallBoardViewModel::anchorItem(const QString &key) const
{
    // An unknown key and a card that has since been destroyed both give null, as the hash holds
    // QPointers.
    return m_anchors.value(key).data();
}

// Reads the board without touching m_busy; the new state reaches the view through the watched
// provider.
void OnCallBoardViewModel::retry()
{
    if (!isAttached() || m_siteId.isEmpty())
        return;
    OnCallBoardData &data = container().read(onCallBoardDataProvider(m_siteId).notifier());
    fireAndForget(data.reload(), u"on-call board reload"_s);
}

void OnCallBoardViewModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

QCoro::Task<> OnCallBoardViewModel::run(QString confirmLabel, OnCallWrite write, QString successText)
{
    // No co_await stands between this check and setBusy(true), so a second call made while the
    // first is suspended finds the view busy and does nothing.
    if (m_busy || !isAttached() || m_siteId.isEmpty())
        co_return;
    // Taken before the write: the outcome still shows when the view has gone.
    const modal::SnackBarMessenger messenger(m_context);
    const std::shared_ptr<bool> alive = m_alive;
    const QPointer<QQuickItem> context = m_context;
    const QString siteName = m_siteName;
    // The hooks use this pointer and the copied site id instead of members, because the view model
    // may be gone by the time they run. The container itself must live until the write ends.
    ProviderContainer *c = &container();
    const QString siteId = m_siteId;
    setBusy(true);

    OnCallWriteHooks hooks;
    // Takes the two confirmation flags as arguments and keeps its own copy of the write, so the
    // same write can be tried again with a flag set after the user agreed.
    hooks.attempt = [c, siteId, write](bool confirm, bool confirmHandoff) -> QCoro::Task<> {
        OnCallBoardData &data = c->read(onCallBoardDataProvider(siteId).notifier());
        // A local, not a temporary in the co_await: GCC 12 destroys that twice.
        const OnCallChange once = [write, confirm, confirmHandoff](std::shared_ptr<TolvanOnCallBoardClient> client,
                                                                    QString siteId) -> QCoro::Task<> {
            co_await write(std::move(client), std::move(siteId), confirm, confirmHandoff);
        };
        co_await data.apply(once);
    };
    hooks.reload = [c, siteId]() -> QCoro::Task<> {
        OnCallBoardData &data = c->read(onCallBoardDataProvider(siteId).notifier());
        co_await data.reload();
    };
    hooks.mounted = [alive, context] { return *alive && !context.isNull(); };
    // The refusal names the flag it wants: "confirmHandoff" gets the handoff dialog, anything else
    // the consequence dialog with the caller's label. A context that has gone counts as a no.
    hooks.ask = [context, confirmLabel, siteName](OnCallRefusal refusal) -> QCoro::Task<bool> {
        if (context.isNull())
            co_return false;
        const modal::KorvoConfirmSpec spec = refusal.confirmWith == u"confirmHandoff"_s
            ? onCallHandoffConfirm(refusal)
            : onCallConsequenceConfirm(refusal, confirmLabel, siteName);
        const bool confirmed = co_await modal::showKorvoConfirm(context.data(), spec);
        co_return confirmed;
    };
    hooks.message = [messenger](const QString &text) { messenger.show(text); };

    // The exception is held until the busy flag is cleared, so that a failing write does not leave
    // the view locked.
    std::exception_ptr failure;
    try {
        co_await runOnCallWrite(std::move(hooks), std::move(successText));
    } catch (...) {
        failure = std::current_exception();
    }
    if (*alive)
        setBusy(false);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> OnCallBoardViewModel::deleteObject(QPointer<QQuickItem> context, std::optional<Deletable> deletable,
                                                 QString name, QString confirmTitle, OnCallDeleteWrite write)
{
    if (!isAttached() || m_siteId.isEmpty() || context.isNull())
        co_return;
    // The demo refusal comes first, so on a demo it is told even for an object without a
    // Deletable.
    if (refuseTeamWriteOnDemo(context.data(), container()) || !deletable)
        co_return;
    const QString sheetTitle = cantDeleteTitle(name);
    // Handled before the busy check: the sheet writes nothing, so it may open while another write
    // runs.
    if (!deletable->ok) {
        co_await showCantDelete(context, deletable->blockedBy, sheetTitle);
        co_return;
    }
    if (m_busy)
        co_return;
    const std::shared_ptr<bool> alive = m_alive;
    ProviderContainer *c = &container();
    // Copied now, so the deletion stays with this site even if setSiteId() is called while the
    // confirmation is open.
    const QString siteId = m_siteId;
    // Taken when the write starts: the outcome still shows when the view has gone.
    auto messenger = std::make_shared<std::optional<modal::SnackBarMessenger>>();

    OnCallDeleteHooks hooks;
    hooks.confirm = [context, confirmTitle]() -> QCoro::Task<bool> {
        if (context.isNull())
            co_return false;
        const modal::KorvoConfirmSpec spec = deleteConfirm(confirmTitle);
        const bool confirmed = co_await modal::showKorvoConfirm(context.data(), spec);
        co_return confirmed;
    };
    hooks.mounted = [alive, context] { return *alive && !context.isNull(); };
    // Uses the view model directly, as cantDelete does, so both hooks may run only while mounted()
    // holds.
    hooks.started = [this, messenger, context] {
        messenger->emplace(context.data());
        setBusy(true);
    };
    hooks.attempt = [c, siteId, write]() -> QCoro::Task<> {
        OnCallBoardData &data = c->read(onCallBoardDataProvider(siteId).notifier());
        co_await data.apply(write);
    };
    hooks.cantDelete = [this, context, sheetTitle](QList<DeleteBlocker> dependents) -> QCoro::Task<> {
        co_await showCantDelete(context, std::move(dependents), sheetTitle);
    };
    // The messenger exists only once started() has run; before that a text is dropped.
    hooks.message = [messenger](const QString &text) {
        if (*messenger)
            (*messenger)->show(text);
    };

    std::exception_ptr failure;
    try {
        co_await runOnCallDelete(std::move(hooks), deletedText(name));
    } catch (...) {
        failure = std::current_exception();
    }
    if (*alive)
        setBusy(false);
    if (failure)
        std::rethrow_exception(failure);
}

// The rows link to what the board shown now still has; a picked link closes
// the sheet, then jumps.
QCoro::Task<> OnCallBoardViewModel::showCantDelete(QPointer<QQuickItem> context, QList<DeleteBlocker> blockers,
                                                   QString title)
{
    if (context.isNull())
        co_return;
    // The rows are worked out before the sheet opens, so a board that arrives meanwhile does not
    // change them.
    const QList<DependentRow> rows = dependentRows(m_content.board.value_or(OnCallBoard{}), blockers);
    const std::shared_ptr<bool> alive = m_alive;
    const std::optional<OnCallJump> picked = co_await showCantDeleteSheet(context, rows, std::move(title));
    // The sheet may outlast the view model, so the flag is read before jump() touches members. An
    // empty result means there is nowhere to go.
    if (!picked || !*alive)
        co_return;
    jump(picked->section, picked->anchorKey);
}

void OnCallBoardViewModel::jump(OnCallSection section, const QString &anchorKey)
{
    if (!isAttached())
        return;
    if (section == m_section) {
        scrollIntoView(anchorItem(anchorKey));
        return;
    }
    // Stored before the router is called, so the rebuild that follows the section change finds the
    // jump waiting. A later jump overwrites an earlier one, and the serial tells them apart.
    m_pendingJump = OnCallJump{section, anchorKey};
    ++m_pendingJumpSerial;
    inputChanged();
    if (routing::AppRouter *router = routing::RouterView::routerFor(this))
        router->go(onCallSectionLocation(section));
}

// Keeps at most one check queued. Started with 10, the checks run with 10, 9 and so on down to 1;
// if the card is still missing at 1, the jump is dropped.
void OnCallBoardViewModel::attemptPendingJump(int framesLeft)
{
    if (m_jumpAttemptQueued)
        return;
    m_jumpAttemptQueued = true;
    const quint64 serial = m_pendingJumpSerial;
    afterNextFrame([this, serial, framesLeft] {
        m_jumpAttemptQueued = false;
        if (!m_pendingJump)
            return;
        // If a check was queued under serial 1 and a second jump made it 2, the old count is
        // abandoned and the new jump starts with the full number of frames.
        if (serial != m_pendingJumpSerial) {
            // Replaced meanwhile: the new jump gets its own checks.
            if (m_pendingJump->section == m_section)
                attemptPendingJump(kPendingJumpFrames);
            return;
        }
        // The user has moved to another section meanwhile; a jump kept now would scroll
        // unexpectedly on a later visit.
        if (m_pendingJump->section != m_section) {
            m_pendingJump.reset();
            return;
        }
        QQuickItem *card = anchorItem(m_pendingJump->anchorKey);
        // A registered card without a window is not in a shown scene yet, so it counts as missing
        // and is looked for again.
        if (!card || !card->window()) {
            if (framesLeft > 1)
                attemptPendingJump(framesLeft - 1);
            else
                m_pendingJump.reset();
            return;
        }
        m_pendingJump.reset();
        scrollIntoView(card);
    });
}

// After the window's next frame (one is asked for); without a window, after
// a frame's time.
void OnCallBoardViewModel::afterNextFrame(std::function<void()> then)
{
    QPointer<OnCallBoardViewModel> self(this);
    auto once = std::make_shared<std::function<void()>>([self, then = std::move(then)] {
        if (self)
            then();
    });
    QQuickWindow *window = m_context ? m_context->window() : nullptr;
    if (!window) {
        QTimer::singleShot(16, this, [once] { (*once)(); });
        return;
    }
    // Shared because the lambda must disconnect a connection that exists only after connect()
    // returns. Disconnecting makes it a one-time call, and the queued connection runs it from the
    // event loop, not in the middle of the frame.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(window, &QQuickWindow::afterAnimating, this, [connection, once] {
        QObject::disconnect(*connection);
        (*once)();
    }, Qt::QueuedConnection);
    // An idle window draws no frames, so without this request the signal might not come.
    window->update();
}

} // namespace korvo::teamui
