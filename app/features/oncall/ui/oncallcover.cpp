/*
 * Books a cover for a shift and takes it back on Undo. coverShift() leads through the sheet, the
 * confirmation and the write, and looks again after each dialog whether the view and its context
 * still exist. Both the booking and undoCover() write through applyOnce(), which turns the
 * expected failures into a text for the snack bar. The view is busy only during the booking
 * itself, not while the dialogs are open.
 */
#include "features/oncall/ui/oncallcover.h"

#include "core/kernel/async.h"
#include "core/network/appexception.h"
#include "features/oncall/state/coversheet.h"
#include "features/oncall/state/oncallboarddata.h"
#include "ui/people/teamerrors.h"
#include "features/oncall/ui/coversheetmodel.h"
#include "ui/modal/modalhelpers.h"

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace korvo::teamui {

namespace {

// One write through the board of `siteId`: nothing on success, else the
// text to show. A failure that is neither a refusal nor an AppException
// propagates.
QCoro::Task<std::optional<QString>> applyOnce(ProviderContainer *container, QString siteId, OnCallChange change,
                                              std::function<QString(const OnCallRefusal &)> refusalText)
{
    // Stays empty on success; callers read an empty result as "done" and a filled one as the
    // sentence to show.
    std::optional<QString> failure;
    try {
        OnCallBoardData &data = container->read(onCallBoardDataProvider(siteId).notifier());
        co_await data.apply(std::move(change));
    } catch (const OnCallRefusal &refusal) {
        // The caller words the refusal: a booking and an undo tell it differently.
        failure = refusalText(refusal);
    } catch (const AppException &) {
        // std::current_exception() gives the caught exception only inside the handler, so the text
        // is made here.
        failure = teamErrorText(std::current_exception());
    }
    co_return failure;
}

} // namespace

QCoro::Task<> coverShift(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                         BoardSchedule schedule, QDateTime now, std::optional<BoardPerson> comingOff)
{
    if (view.isNull() || !view->isAttached() || view->siteId().isEmpty() || context.isNull())
        co_return;
    // Kept as a pointer because the write and a later Undo may run after the view has gone; the
    // container must still exist then.
    ProviderContainer *container = &view->container();
    const std::shared_ptr<bool> alive = view->aliveFlag();
    // The cover is for the site whose board the schedule came from, even if
    // the view moves to another site while the sheet is open.
    const QString siteId = view->siteId();
    if (refuseTeamWriteOnDemo(context.data(), *container))
        co_return;

    const std::optional<CoverSheetResult> result =
        co_await showCoverSheet(context, std::move(comingOff), now, board.people, schedule);
    // Ends quietly when the sheet gave no result, or when the view or the context went away while
    // it was open.
    if (!result || context.isNull() || !*alive)
        co_return;
    // Uses the same `now` as the sheet, so the consequence fits the times the user chose from,
    // however long the sheet stayed open.
    const modal::KorvoConfirmSpec confirm{coverTexts::confirmTitle, coverConsequence(*result, schedule, now),
                                          coverTexts::confirmLabel};
    const bool confirmed = co_await modal::showKorvoConfirm(context.data(), confirm);
    if (!confirmed || context.isNull() || !*alive || view.isNull())
        co_return;

    // Taken before the write: the outcome still shows when the view has gone.
    const modal::SnackBarMessenger messenger(context.data());
    view->setBusy(true);
    // An OnCallChange returns nothing, so the server's answer comes back through this object,
    // shared by the change and the code after it.
    auto booked = std::make_shared<BookedCover>();
    const CoverSheetResult cover = *result;
    const QString scheduleId = schedule.id;
    OnCallChange change = [booked, cover, scheduleId](std::shared_ptr<TolvanOnCallBoardClient> client,
                                                      QString site) -> QCoro::Task<> {
        *booked = co_await client->createCover(site, scheduleId, cover.intent, cover.start, cover.end,
                                               cover.addUserId, cover.removeUserId);
    };
    std::optional<QString> failure;
    std::exception_ptr other;
    try {
        const std::function<QString(const OnCallRefusal &)> refusalText = [now](const OnCallRefusal &refusal) {
            return coverRefusalText(refusal, now);
        };
        failure = co_await applyOnce(container, siteId, std::move(change), refusalText);
    } catch (...) {
        other = std::current_exception();
    }
    // Reached on success and on failure alike, and before the rethrow, so the view does not stay
    // busy after an unexpected exception.
    if (*alive && !view.isNull())
        view->setBusy(false);
    if (other)
        std::rethrow_exception(other);
    // Nothing was booked, so the text is shown without an Undo.
    if (failure) {
        messenger.show(*failure);
        co_return;
    }
    if (booked->id.isEmpty()) {
        // Booked, but the answer named no cover to take back.
        messenger.show(coverTexts::booked);
        co_return;
    }
    // The Undo action gets copies and no view, since it can be pressed after the view has gone. It
    // uses the ids from the answer, not those of the request.
    const BookedCover undo = *booked;
    messenger.show(coverTexts::booked,
                   modal::SnackBarAction{coverTexts::undo, [messenger, container, siteId, undo] {
                                             fireAndForget(undoCover(messenger, container, siteId, undo.id,
                                                                     undo.scheduleId),
                                                           u"cover undo"_s);
                                         }});
}

QCoro::Task<> undoCover(modal::SnackBarMessenger messenger, ProviderContainer *container, QString siteId,
                        QString coverId, QString scheduleId)
{
    OnCallChange change = [coverId, scheduleId](std::shared_ptr<TolvanOnCallBoardClient> client,
                                                QString site) -> QCoro::Task<> {
        (void)co_await client->deleteCover(site, coverId, scheduleId);
    };
    // An undo's refusal is told as it stands.
    const std::function<QString(const OnCallRefusal &)> refusalText = [](const OnCallRefusal &refusal) {
        return refusal.message;
    };
    // A failure that applyOnce() does not turn into text leaves here as an exception, and no
    // message is shown.
    const std::optional<QString> failure =
        co_await applyOnce(container, std::move(siteId), std::move(change), refusalText);
    // An empty result means the cover was deleted, so the fallback is the success text; a refusal
    // or an AppException replaces it.
    messenger.show(failure.value_or(coverTexts::cancelled));
}

} // namespace korvo::teamui
