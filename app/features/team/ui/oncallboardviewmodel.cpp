/*
 * Turns the site, section and context set from QML into the state, texts, stamp and read dot that
 * the view shows, and runs board writes with their confirmations. Input changes and provider
 * notifications meet in scheduleUpdate(), which queues a single update() for them; update() reads
 * the providers anew and emits changed(). The rights are read before the board, so a viewer
 * without the right causes no board read there. Reloads and writes go through the board data's
 * notifier, and a change of that data comes back through the listeners.
 */
#include "features/team/ui/oncallboardviewmodel.h"

#include "core/freshness/freshnessclock.h"
#include "core/kernel/async.h"
#include "features/team/state/oncallboarddata.h"
#include "features/team/state/siteoncall.h"
#include "ui/modal/modalhelpers.h"
#include "ui/modal/snackbar.h"

#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace korvo::teamui {

OnCallBoardViewModel::OnCallBoardViewModel(QObject *parent)
    : ViewModel(parent)
{
    connect(this, &OnCallBoardViewModel::inputsChanged, this, &OnCallBoardViewModel::scheduleUpdate);
}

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
    // Any value but 1 selects the on-call section, so 7 or -1 cannot put an unknown value into the
    // enum.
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

void OnCallBoardViewModel::attached()
{
    listen(onCallClockProvider, [this](const std::function<QDateTime()> &) { scheduleUpdate(); });
    // Called directly, not queued: inputs set before attachment were dropped by scheduleUpdate(),
    // and this picks them up at once.
    update();
}

void OnCallBoardViewModel::scheduleUpdate()
{
    // Setting siteId, siteName and section in a row emits inputsChanged() three times but queues
    // one update().
    if (!isAttached() || m_updateQueued)
        return;
    m_updateQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before update() runs, so a change notified during the update queues another pass
        // and is not lost.
        m_updateQueued = false;
        update();
    }, Qt::QueuedConnection);
}

void OnCallBoardViewModel::watchSite()
{
    if (m_watched == m_siteId && !m_siteSubscriptions.empty())
        return;
    m_siteSubscriptions.clear();
    m_watched = m_siteId;
    ProviderContainer &c = container();
    m_siteSubscriptions.push_back(c.listen(onCallRightsProvider(m_siteId), [this](const auto &) { scheduleUpdate(); }));
    m_siteSubscriptions.push_back(
        c.listen(onCallBoardDataProvider(m_siteId), [this](const auto &) { scheduleUpdate(); }));
}

void OnCallBoardViewModel::update()
{
    if (!isAttached())
        return;
    ProviderContainer &c = container();
    m_headerTitle = onCallHeaderTitle(m_section, m_siteName);
    // Cleared up front, so a branch that sets no texts, such as loading, does not keep those of
    // the previous state.
    m_cardTitle.clear();
    m_cardSubtitle.clear();
    m_stamp.clear();
    m_readDot = OnCallReadDot::none;
    if (m_siteId.isEmpty()) {
        m_siteSubscriptions.clear();
        m_watched.reset();
        m_state = State::loading;
        Q_EMIT changed();
        return;
    }
    const OnCallRights rights = c.read(onCallRightsProvider(m_siteId));
    if (!rights.canRead) {
        // Nothing is read without the right.
        m_siteSubscriptions.clear();
        // Only the rights are listened to here. With m_watched empty, watchSite() does not take
        // the site as watched once the right arrives, and adds the board listener.
        m_watched.reset();
        m_siteSubscriptions.push_back(
            c.listen(onCallRightsProvider(m_siteId), [this](const auto &) { scheduleUpdate(); }));
        m_state = State::noRight;
        m_cardTitle = onCallNoRightTitle();
        m_cardSubtitle = onCallNoRightSubtitle(m_siteName);
        Q_EMIT changed();
        return;
    }
    watchSite();
    const AsyncValue<OnCallBoard> board = c.read(onCallBoardDataProvider(m_siteId));
    // The conversion goes by value, so the order of State's enumerators must match the result of
    // onCallBoardViewState().
    m_state = State(onCallBoardViewState(rights, board));
    if (m_state == State::unknown) {
        m_cardTitle = onCallUnknownTitle();
        m_cardSubtitle = onCallUnknownSubtitle();
    } else if (m_state == State::board) {
        const QDateTime now = c.read(onCallClockProvider)();
        // Both calls dereference valueOrNull(), so State::board may only be returned when the
        // board has a value. They share one time, so stamp and dot agree.
        m_stamp = onCallReadStamp(*board.valueOrNull(), now, onCallStampWithWindow(m_section));
        m_readDot = onCallReadDot(*board.valueOrNull(), now, c.read(staleAfterProvider));
    }
    Q_EMIT changed();
}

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
    // Nothing suspends between this check and setBusy(true), so a second call cannot start a write
    // in between.
    if (m_busy || !isAttached() || m_siteId.isEmpty())
        co_return;
    // Taken before the write: the outcome still shows when the view has gone.
    const modal::SnackBarMessenger messenger(m_context);
    // The object may be gone after the first await, so the hooks capture these copies and not
    // this. The container is a plain pointer and must outlive the write.
    const std::shared_ptr<bool> alive = m_alive;
    const QPointer<QQuickItem> context = m_context;
    const QString siteName = m_siteName;
    ProviderContainer *c = &container();
    const QString siteId = m_siteId;
    setBusy(true);

    OnCallWriteHooks hooks;
    hooks.attempt = [c, siteId, write](bool confirm, bool confirmHandoff) -> QCoro::Task<> {
        // The notifier is looked up for each attempt, so no reference to it is held while a
        // confirmation dialog is open.
        OnCallBoardData &data = c->read(onCallBoardDataProvider(siteId).notifier());
        co_await data.apply([write, confirm, confirmHandoff](std::shared_ptr<TolvanOnCallBoardClient> client,
                                                                  QString siteId) -> QCoro::Task<> {
            co_await write(std::move(client), std::move(siteId), confirm, confirmHandoff);
        });
    };
    hooks.reload = [c, siteId]() -> QCoro::Task<> {
        OnCallBoardData &data = c->read(onCallBoardDataProvider(siteId).notifier());
        co_await data.reload();
    };
    hooks.mounted = [alive, context] { return *alive && !context.isNull(); };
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

    std::exception_ptr failure;
    try {
        co_await runOnCallWrite(std::move(hooks), std::move(successText));
    } catch (...) {
        // Kept until the busy state is released; rethrowing here would leave the view busy for
        // good.
        failure = std::current_exception();
    }
    if (*alive)
        setBusy(false);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace korvo::teamui
