/*
 * Runs the flows that change schedules and rotations as coroutines: a flow collects its values in
 * sheets, then hands the view a write to run. After a sheet closes, the flow checks again that the
 * view and context live and that the site is still the one it started on, so a pick made for one
 * site is not used at another. The writes are lambdas that copy the ids and values they need and
 * pass them to small coroutines that own their arguments. personActions and runCoverageRepair
 * choose another flow and await it, while deleteSchedule leaves its dialogs to the view's deletion
 * flow.
 */
#include "features/oncall/ui/oncallsectionactions.h"

#include "features/oncall/state/oncallsectioncontent.h"
#include "features/oncall/state/siteoncall.h"
#include "ui/people/teamerrors.h"
#include "features/oncall/ui/escalationactions.h"
#include "features/oncall/ui/hourseditor.h"
#include "features/oncall/ui/oncallcover.h"
#include "features/oncall/ui/oncallpickers.h"
#include "features/oncall/ui/rotationsheets.h"
#include "ui/modal/modalhelpers.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace korvo::teamui {

namespace {

namespace sectionTexts = onCallSectionTexts;

// Whether a flow may go on after a sheet or dialog: its view and the item
// that shows its dialogs still live, and the view still shows the site the
// flow started on (what was picked there means nothing at another site).
bool sectionFlowLive(const QPointer<OnCallBoardViewModel> &view, const QPointer<QQuickItem> &context,
             const QString &siteId)
{
    return !view.isNull() && !context.isNull() && view->isAttached() && view->siteId() == siteId;
}

bool sectionFlowLive(const QPointer<OnCallBoardViewModel> &view, const QPointer<QQuickItem> &context)
{
    // For the start of a flow, when there is no earlier site to compare with. The view is compared
    // with its own site, so that part holds and only the lifetimes and the attachment count. The
    // null check must come first, as the site id is read from the view.
    return !view.isNull() && sectionFlowLive(view, context, view->siteId());
}

// True when the flow must stop before it starts: gone, or the demo account.
bool sectionFlowRefused(const QPointer<OnCallBoardViewModel> &view, const QPointer<QQuickItem> &context)
{
    // The order matters: the demo check uses both the context and the view's container, so it may
    // run only once both are known to live.
    return !sectionFlowLive(view, context) || refuseTeamWriteOnDemo(context.data(), view->container());
}

// The arguments are taken by value because the coroutine can suspend, and references to the
// caller's values might not outlive that. The shared pointer keeps the client alive until the call
// completes. The other write coroutines below do the same.
QCoro::Task<> setPersonWrite(std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId, QString scheduleId,
                             QString userId, HoursSet hours, QString fingerprint)
{
    (void)co_await client->setSchedulePerson(siteId, scheduleId, userId, hours, fingerprint);
}

// The hours of `userId` on the schedule, sent against the schedule the user saw.
OnCallWrite setPersonHours(const BoardSchedule &schedule, const QString &userId, const HoursSet &hours)
{
    // The schedule's id and fingerprint are copied now, so the write carries the fingerprint of
    // the schedule the sheets were opened with, even if the board reloads in the meantime. The two
    // flags are ignored, since this call has no use for them.
    return [scheduleId = schedule.id, fingerprint = schedule.fingerprint, userId,
            hours](std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId, bool, bool) {
        return setPersonWrite(std::move(client), std::move(siteId), scheduleId, userId, hours, fingerprint);
    };
}

// Unlike the write for hours, this one passes the confirm flag on to the client. The view's write
// loop supplies it.
QCoro::Task<> removePersonWrite(std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId,
                                QString scheduleId, QString userId, bool confirm, QString fingerprint)
{
    (void)co_await client->removeSchedulePerson(siteId, scheduleId, userId, confirm, fingerprint);
}

QCoro::Task<> createScheduleWrite(std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId, QString name,
                                  QString timeZone)
{
    (void)co_await client->createSchedule(siteId, name, timeZone);
}

QCoro::Task<> createRotationWrite(std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId,
                                  RotationEditorResult rotation)
{
    (void)co_await client->createRotation(siteId, rotation.name, rotation.timeZone, rotation.cadence,
                                          rotation.shiftLength, rotation.firstHandoffAt, rotation.participants);
}

QCoro::Task<> deleteScheduleWrite(std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId,
                                  QString scheduleId)
{
    (void)co_await client->deleteSchedule(siteId, scheduleId);
}

} // namespace

// Shows the actions for one person on a schedule and awaits the flow that was picked. The board,
// schedule and target are copies, so they stay as the user saw them while sheets are open.
QCoro::Task<> personActions(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                            BoardSchedule schedule, ScheduleTarget target)
{
    if (sectionFlowRefused(view, context))
        co_return;
    // Remembered before the first sheet opens, so that a change of site during the wait shows up
    // in the check after it.
    const QString site = view->siteId();
    QList<OnCallChoice<PersonAction>> choices;
    for (const PersonActionChoice &choice : personActionChoices())
        choices.append({choice.label, choice.detail, choice.value, false});
    const std::optional<QString> note = personActionNote(schedule, target);
    const std::optional<PersonAction> picked =
        co_await showOnCallChoice<PersonAction>(context, choices, target.label, note);
    // A dismissed sheet and a flow that has lost its view, context or site end the same way:
    // silently, with nothing written.
    if (!picked || !sectionFlowLive(view, context, site))
        co_return;
    if (*picked == PersonAction::hours) {
        // changeHours and removePerson check only that the view and context live, so the demo
        // check at the top of this flow is the one that covers them here.
        co_await changeHours(view, context, schedule, target);
    } else if (*picked == PersonAction::cover) {
        // Now as the clock reads it at this moment.
        const QDateTime now = view->container().read(onCallClockProvider)();
        // The person is looked up on the board because coverShift takes a BoardPerson, while the
        // schedule holds only a target.
        const std::optional<BoardPerson> comingOff = board.person(target.id);
        co_await coverShift(view, context, board, schedule, now, comingOff);
    } else {
        co_await removePerson(view, context, schedule, target);
    }
}

QCoro::Task<> addPersonToSchedule(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                                  OnCallBoard board, BoardSchedule schedule)
{
    if (sectionFlowRefused(view, context))
        co_return;
    const QString site = view->siteId();
    // The ids already on the schedule, handed to the board so that the picker offers only the
    // others.
    QSet<QString> onSchedule;
    for (const ScheduleTarget &target : schedule.people())
        onSchedule.insert(target.id);
    const QList<BoardPerson> people = board.pickerPeople(onSchedule);
    const QString title = addToScheduleTitle(schedule.name);
    const std::optional<QString> note = sectionTexts::pickerNote;
    const std::optional<BoardPerson> person = co_await showOnCallPersonPicker(context, people, title, note);
    if (!person || !sectionFlowLive(view, context, site))
        co_return;
    // The site is checked again after this second sheet, since each wait gives the view time to
    // move on. No rules are passed in, because the person has none on this schedule yet.
    const std::optional<HoursSet> hours =
        co_await showHoursEditor(context, person->label, schedule.name, schedule.timeZone);
    if (!hours || !sectionFlowLive(view, context, site))
        co_return;
    // The write takes a user id: goalertUserId for a person from the board, target.id for someone
    // already on the schedule, as in changeHours.
    const OnCallWrite write = setPersonHours(schedule, person->goalertUserId, *hours);
    co_await view->run(sectionTexts::addAnyway, write, personAddedText(person->label, schedule.name));
}

QCoro::Task<> changeHours(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, BoardSchedule schedule,
                          ScheduleTarget target)
{
    if (!sectionFlowLive(view, context))
        co_return;
    const QString site = view->siteId();
    // The person's present rules go to the editor along with the names and the zone. What comes
    // back is a whole set of hours, which is sent as it is.
    const std::optional<HoursSet> hours =
        co_await showHoursEditor(context, target.label, schedule.name, schedule.timeZone, target.rules);
    if (!hours || !sectionFlowLive(view, context, site))
        co_return;
    const OnCallWrite write = setPersonHours(schedule, target.id, *hours);
    co_await view->run(sectionTexts::saveAnyway, write, hoursSavedText(target.label));
}

// Asks first, then runs the removal through the view's write loop. Declining the dialog ends the
// flow before a write is made.
QCoro::Task<> removePerson(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                           BoardSchedule schedule, ScheduleTarget target)
{
    if (!sectionFlowLive(view, context))
        co_return;
    const QString site = view->siteId();
    const modal::KorvoConfirmSpec spec = takeOffConfirm(target.label, schedule.name);
    const bool confirmed = co_await modal::showKorvoConfirm(context.data(), spec);
    if (!confirmed || !sectionFlowLive(view, context, site))
        co_return;
    // Here the first flag is used: it travels to the client as the removal's confirm argument,
    // while the fingerprint ties the removal to the schedule the user saw. The second flag is
    // ignored.
    const OnCallWrite write = [scheduleId = schedule.id, fingerprint = schedule.fingerprint, userId = target.id](
                                  std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId, bool confirm,
                                  bool) {
        return removePersonWrite(std::move(client), std::move(siteId), scheduleId, userId, confirm, fingerprint);
    };
    co_await view->run(sectionTexts::takeOffAnyway, write, takenOffText(target.label, schedule.name));
}

QCoro::Task<> deleteSchedule(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                             BoardSchedule schedule)
{
    if (!sectionFlowLive(view, context))
        co_return;
    // A deletion has its own write type, which takes no flags, and only the schedule's id is sent,
    // without a fingerprint.
    const OnCallDeleteWrite write = [scheduleId = schedule.id](std::shared_ptr<TolvanOnCallBoardClient> client,
                                                               QString siteId) {
        return deleteScheduleWrite(std::move(client), std::move(siteId), scheduleId);
    };
    // The demo refusal, the can't-delete sheet and the confirmation are the
    // deletion flow's.
    co_await view->deleteObject(context, schedule.deletable, schedule.name, deleteScheduleTitle(schedule.name),
                                write);
}

// Collects a name and then a zone in two sheets, and writes once both are there. Dismissing either
// one creates nothing.
QCoro::Task<> createSchedule(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context)
{
    if (sectionFlowRefused(view, context))
        co_return;
    const QString site = view->siteId();
    const std::optional<QString> note = sectionTexts::newScheduleNote;
    const std::optional<QString> name =
        co_await showOnCallTextEntry(context, sectionTexts::newScheduleAction, sectionTexts::newScheduleField,
                                     sectionTexts::newSchedule, QString(), note);
    // Checked between the sheets too, so the zone picker does not open over a view that is gone or
    // shows another site.
    if (!name || !sectionFlowLive(view, context, site))
        co_return;
    const std::optional<QString> zone = co_await showOnCallTimeZonePicker(context, sectionTexts::newScheduleZone);
    if (!zone || !sectionFlowLive(view, context, site))
        co_return;
    // The name and zone are copied into the lambda, so the write does not depend on this flow's
    // locals.
    const OnCallWrite write = [name = *name, zone = *zone](std::shared_ptr<TolvanOnCallBoardClient> client,
                                                           QString siteId, bool, bool) {
        return createScheduleWrite(std::move(client), std::move(siteId), name, zone);
    };
    co_await view->run(sectionTexts::create, write, createdText(*name));
}

// The caller passes the time in, so the editor works from the moment the flow was started. The
// board is needed only for the people to choose from.
QCoro::Task<> createRotation(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                             QDateTime now)
{
    if (sectionFlowRefused(view, context))
        co_return;
    const QString site = view->siteId();
    const std::optional<RotationEditorResult> rotation = co_await showRotationEditor(context, now, board.people);
    if (!rotation || !sectionFlowLive(view, context, site))
        co_return;
    // The editor's hand-off-changed flag is not sent.
    const OnCallWrite write = [rotation = *rotation](std::shared_ptr<TolvanOnCallBoardClient> client,
                                                     QString siteId, bool, bool) {
        return createRotationWrite(std::move(client), std::move(siteId), rotation);
    };
    // The editor's result was copied into the write, so its name can still be read here for the
    // message.
    co_await view->run(sectionTexts::create, write, createdText(rotation->name));
}

QCoro::Task<> runCoverageRepair(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                                OnCallBoard board, CoverageRepair repair)
{
    // A repair does not start while another write is running. The demo check is left to the flow
    // chosen below.
    if (!sectionFlowLive(view, context) || view->busy())
        co_return;
    if (repair.kind == CoverageRepair::Kind::addStep)
        co_await addChainStepFlow(view, context, board, repair.policy);
    else if (repair.kind == CoverageRepair::Kind::addStepTarget)
        co_await addChainStepTargetFlow(view, context, board, repair.policy, repair.step);
    else
        co_await addPersonToSchedule(view, context, board, repair.schedule);
}

} // namespace korvo::teamui
