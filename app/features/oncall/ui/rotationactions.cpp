/*
 * Runs the changes a person can make to a rotation, each as a coroutine. The three that edit it
 * share one path: check that writing is possible, ask in a sheet, check that the view and context
 * survived the wait, then hand a write closure to the view's run(). Deleting goes through the
 * view's deleteObject() instead. The edits send along the fingerprint of the rotation as the
 * caller passed it in, not one read again after the sheet closed.
 */
#include "features/oncall/ui/rotationactions.h"

#include "features/oncall/state/rotationcard.h"
#include "ui/people/teamerrors.h"
#include "features/oncall/ui/oncallpickers.h"
#include "features/oncall/ui/rotationsheets.h"
#include "ui/modal/modalhelpers.h"

namespace korvo::teamui {

namespace {

// The view and its context are still there, and the demo account did not refuse.
bool rotaMayWrite(const QPointer<OnCallBoardViewModel> &view, const QPointer<QQuickItem> &context)
{
    // The null tests come first because the later calls dereference the view. A true result from
    // the demo check means the write was refused, hence the negation below.
    if (!view || !context || !view->isAttached())
        return false;
    return !refuseTeamWriteOnDemo(context.data(), view->container());
}

// Used after each sheet: a QPointer turns null when its object is destroyed, which can happen
// while the coroutine is suspended. Attachment and the demo account are not checked a second time.
bool rotaStillThere(const QPointer<OnCallBoardViewModel> &view, const QPointer<QQuickItem> &context)
{
    return view && context;
}

} // namespace

// The parameters are taken by value so that the coroutine's frame owns them; references could
// dangle once the caller moves on while the sheet is open.
QCoro::Task<> rotationSettings(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                               BoardRotation rotation, QDateTime now)
{
    if (!rotaMayWrite(view, context))
        co_return;
    const std::optional<BoardRotation> current = rotation;
    const std::optional<RotationEditorResult> picked =
        co_await showRotationEditor(context, now, board.people, current);
    // An empty result from the editor ends the action with nothing written.
    if (!picked || !rotaStillThere(view, context))
        co_return;
    const RotationEditorResult result = *picked;
    const QString id = rotation.id;
    const QString fingerprint = rotation.fingerprint;
    // A lambda coroutine reads its captures from the closure, not from its own frame. Keeping the
    // closure in a local across the co_await below holds it alive until run() finishes. The two
    // unnamed flags are the confirmations that only the participants write uses.
    const OnCallWrite write = [id, fingerprint, result](std::shared_ptr<TolvanOnCallBoardClient> client,
                                                        QString siteId, bool, bool) -> QCoro::Task<> {
        std::optional<QDateTime> first;
        // `first` stays empty unless the handoff was edited, so a mere rename sends no handoff
        // time.
        if (result.handoffChanged)
            first = result.firstHandoffAt;
        (void)co_await client->updateRotationSettings(siteId, id, result.name, result.timeZone, result.cadence,
                                                      result.shiftLength, first, fingerprint);
    };
    // Told under the name it had before the change.
    co_await view->run(rotationCardTexts::save, write, rotationSavedText(rotation.name));
}

QCoro::Task<> editParticipants(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                               BoardRotation rotation)
{
    if (!rotaMayWrite(view, context))
        co_return;
    const std::optional<ParticipantsEditorResult> picked =
        co_await showParticipantsEditor(context, board.people, rotation);
    if (!picked || !rotaStillThere(view, context))
        co_return;
    const ParticipantsEditorResult result = *picked;
    const QString id = rotation.id;
    const QString fingerprint = rotation.fingerprint;
    // Unlike the other writes, this one forwards both confirmation flags to the client, so their
    // values are chosen by whoever calls the closure and not here.
    const OnCallWrite write = [id, fingerprint, result](std::shared_ptr<TolvanOnCallBoardClient> client,
                                                        QString siteId, bool confirm,
                                                        bool confirmHandoff) -> QCoro::Task<> {
        (void)co_await client->setRotationParticipants(siteId, id, result.orderedUserIds, result.keepOnCall, confirm,
                                                       confirmHandoff, fingerprint);
    };
    co_await view->run(rotationCardTexts::saveAnyway, write, rotationOrderSavedText(rotation.name));
}

QCoro::Task<> handOverTo(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, BoardRotation rotation,
                         RotationParticipant participant)
{
    if (!rotaMayWrite(view, context))
        co_return;
    // People are compared by id, so two participants with the same label stay distinct. If A is
    // active and A is picked, only the note appears; if B is picked, or nobody is active, the flow
    // goes on to the confirmation.
    if (rotation.activeParticipant && rotation.activeParticipant->goalertUserId == participant.goalertUserId) {
        // Already holds the pager: an information sheet, no write.
        const std::optional<QString> note = handOverHolderNote(rotation.name);
        const std::optional<QString> emptyNote = handOverHolderEmptyNote();
        const QList<OnCallChoice<int>> nothing;
        (void)co_await showOnCallChoice<int>(context, nothing, participant.label, note, emptyNote);
        co_return;
    }
    const modal::KorvoConfirmSpec spec{handOverTitle(rotation.name, participant.label),
                                       handOverMessage(rotation, participant.label), rotationCardTexts::handOver};
    const bool confirmed = co_await modal::showKorvoConfirm(context.data(), spec);
    // Declining and losing the view or context both end here, before any write is built.
    if (!confirmed || !rotaStillThere(view, context))
        co_return;
    const QString id = rotation.id;
    const QString fingerprint = rotation.fingerprint;
    const QString userId = participant.goalertUserId;
    const OnCallWrite write = [id, fingerprint, userId](std::shared_ptr<TolvanOnCallBoardClient> client,
                                                        QString siteId, bool, bool) -> QCoro::Task<> {
        (void)co_await client->setRotationActive(siteId, id, userId, fingerprint);
    };
    co_await view->run(rotationCardTexts::handOverAnyway, write, handedOverText(participant.label, rotation.name));
}

QCoro::Task<> deleteRotation(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                             BoardRotation rotation)
{
    // Without a `deletable` value nothing happens, not even a question. No sheet is awaited in
    // this function, so one check of the pointers is enough before the call below.
    if (!view || !context || !rotation.deletable)
        co_return;
    const QString id = rotation.id;
    const OnCallDeleteWrite write = [id](std::shared_ptr<TolvanOnCallBoardClient> client,
                                         QString siteId) -> QCoro::Task<> {
        (void)co_await client->deleteRotation(siteId, id);
    };
    // The question's text and the context go along with the write, and no fingerprint is sent for
    // a deletion.
    co_await view->deleteObject(context, rotation.deletable, rotation.name, rotationDeleteQuestion(rotation.name),
                                write);
}

} // namespace korvo::teamui
