/*
 * Turns the view's current board into the lists and texts the On call section shows, and turns
 * taps back into flows. Any change of the board or its inputs runs update(), which rebuilds every
 * item and emits a signal only for the parts that differ. Open shift lists are followed
 * separately, as they can change without the board. The action methods go through actionBoard(),
 * which gives nothing while the view is detached, busy or without a board, and then start a
 * coroutine without waiting for it. Those coroutines get copies, since the board may be replaced
 * while they run.
 */
#include "features/oncall/ui/oncallsectionmodel.h"

#include "core/kernel/async.h"
#include "design_system/components/rows/korvoavatar.h"
#include "features/oncall/state/coveragecard.h"
#include "features/oncall/state/oncallboardtexts.h"
#include "features/oncall/state/oncallsectioncontent.h"
#include "features/oncall/state/oncalltime.h"
#include "features/oncall/ui/oncallcover.h"
#include "features/oncall/ui/oncallsectionactions.h"

using namespace Qt::StringLiterals;

namespace korvo::teamui {

namespace {

namespace sectionTexts = onCallSectionTexts;

// Gives a row for each person on call. With nobody on call it gives a single row marked for
// attention, so the list is not left empty.
QList<OnCallNowRowItem> onCallNowRowsFor(const OnCallBoard &board)
{
    QList<OnCallNowRowItem> rows;
    const QList<BoardPerson> people = board.onCallNow();
    if (people.isEmpty()) {
        rows.append({nobodyOnCallTitle(), QString(), QString(), nobodyOnCallSubtitle(), QString(), true});
        return rows;
    }
    for (const BoardPerson &person : people) {
        const OnCallNowReading reading = onCallNowReading(person, board);
        // Without an email the label stands in for it, so this field is filled for a person either
        // way.
        rows.append({person.label, person.email.value_or(person.label), ds::avatar::monogramOf(person.label),
                     reading.detail, reading.value, reading.attention});
    }
    return rows;
}

ScheduleCardItem scheduleCardFor(const OnCallBoard &board, const BoardSchedule &schedule, const QDateTime &now)
{
    ScheduleCardItem card;
    card.id = schedule.id;
    card.header = schedule.name.toUpper();
    card.caption = zoneNote(schedule.timeZone);
    for (const ScheduleCardRow &row : scheduleCardRows(schedule))
        card.rows.append({row.kind == ScheduleCardRow::Kind::person, row.title, row.subtitle, row.value,
                          row.attention, row.targetId});
    card.shiftTitle = shiftListTitle(board.days);
    // The shifts run from a window start worked out from the board and now, so the same schedule
    // can give other rows as time passes.
    for (const ShiftRowContent &shift : shiftRows(schedule, shiftWindowStart(board, now), now))
        card.shifts.append({shift.title, shift.subtitle, shift.value, shift.attention, shift.userId});
    // Kept apart from the fields below, which are filled from a default Deletable when the
    // schedule has none and could not show that by themselves.
    card.hasDeletable = schedule.deletable.has_value();
    card.deletable = deleteRowFields(schedule.deletable.value_or(Deletable{}));
    return card;
}

VerdictRowItem verdictRowFor(const OnCallBoard &board, const OnCallBoardViewModel &view, qsizetype index)
{
    const CoverageVerdict &verdict = board.verdicts.at(index);
    const VerdictCopy copy = verdictCopy(verdict, view.siteName());
    // Busy is the view's to apply: the row goes read-only while a write runs.
    const bool repairable =
        coverageRepair(board, view.canEditChain(), view.canManage(), verdict, false).has_value();
    // The index is the verdict's place in the board's full list, which repair() takes back.
    return {int(index), copy.title, copy.body, verdictValue(verdict), repairable};
}

CoverageItem coverageFor(const OnCallBoard &board, const OnCallBoardViewModel &view)
{
    const VerdictCopy clear = coverageAllClear(board, view.siteName());
    const qsizetype shown = coverageShownCount(board.verdicts.size());
    CoverageItem coverage;
    // Splits the verdicts in order without renumbering. If 3 of 5 are shown, rows hold indexes 0
    // to 2 and the folded ones keep 3 and 4, matching mid(3) in the fold title.
    for (qsizetype i = 0; i < board.verdicts.size(); ++i)
        (i < shown ? coverage.rows : coverage.folded).append(verdictRowFor(board, view, i));
    coverage.clear = board.verdicts.isEmpty();
    coverage.clearTitle = clear.title;
    coverage.clearSubtitle = clear.body;
    coverage.caption = board.verdicts.isEmpty() ? QString() : coverageCaption();
    coverage.tally = coverageTally(board.verdicts);
    coverage.foldTitle = coverage.folded.isEmpty() ? QString() : coverageFoldTitle(board.verdicts.mid(shown));
    return coverage;
}

OnCallEmptyCardTexts emptyCardFor(const OnCallEmptyCard &card)
{
    OnCallEmptyCardTexts texts;
    texts.header = card.header;
    texts.title = card.title;
    texts.subtitle = card.subtitle;
    return texts;
}

// Stores the value only if it differs and tells whether it did, so that a signal goes out only for
// a real change. The type needs a working operator==.
template <typename T>
bool assignChanged(T &field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

OnCallSectionModel::OnCallSectionModel(QObject *parent)
    : QObject(parent)
{
}

void OnCallSectionModel::setView(OnCallBoardViewModel *view)
{
    if (m_view == view)
        return;
    // Without this, the former view would go on triggering updates here.
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    if (m_view) {
        connect(m_view, &OnCallBoardViewModel::changed, this, &OnCallSectionModel::update);
        connect(m_view, &OnCallBoardViewModel::inputsChanged, this, &OnCallSectionModel::update);
        connect(m_view, &OnCallBoardViewModel::openListsChanged, this, &OnCallSectionModel::updateOpenLists);
    }
    Q_EMIT viewChanged();
    // Runs for a null view as well, which replaces the former view's content with that of an empty
    // board.
    update();
}

OnCallSectionTexts OnCallSectionModel::texts()
{
    OnCallSectionTexts t;
    t.newSchedule = sectionTexts::newSchedule;
    t.newRotation = sectionTexts::newRotation;
    t.onCallNow = sectionTexts::onCallNowHeader;
    t.coverage = kCoverageHeader;
    t.addSomeone = sectionTexts::addSomeone;
    t.coverAShift = sectionTexts::coverAShift;
    t.deleteSchedule = sectionTexts::deleteThisSchedule;
    return t;
}

OnCallEmptyCardTexts OnCallSectionModel::noSchedules()
{
    return emptyCardFor(noSchedulesCard());
}

OnCallEmptyCardTexts OnCallSectionModel::noRotations()
{
    return emptyCardFor(noRotationsCard());
}

// An index out of range, such as one asked for just after the list shrank, gives a default item,
// where QList::at would assert. The two lookups below do the same.
ScheduleRowItem ScheduleCardItem::rowAt(int index) const
{
    return index >= 0 && index < rows.size() ? rows.at(index) : ScheduleRowItem();
}

ShiftRowItem ScheduleCardItem::shiftAt(int index) const
{
    return index >= 0 && index < shifts.size() ? shifts.at(index) : ShiftRowItem();
}

ScheduleCardItem ScheduleCardList::at(int index) const
{
    return index >= 0 && index < cards.size() ? cards.at(index) : ScheduleCardItem();
}

void OnCallSectionModel::update()
{
    // Stands in when there is no view or no board yet, so the code below needs no separate path
    // and old rows are replaced.
    const OnCallBoard empty;
    const OnCallBoard &board = m_view && m_view->currentBoard() ? *m_view->currentBoard() : empty;
    const QDateTime now = m_view ? m_view->now() : QDateTime();
    const QString siteName = m_view ? m_view->siteName() : QString();

    // The caption and the empty flag are assigned before the condition, because || stops at the
    // first true operand and would leave a later field unassigned. One signal covers all three
    // fields.
    const bool nowCaption = assignChanged(m_onCallNowCaption, korvo::onCallNowCaption(siteName));
    const bool nowEmpty = assignChanged(m_onCallNowEmpty, board.onCallNow().isEmpty());
    if (assignChanged(m_onCallNowRows, onCallNowRowsFor(board)) || nowCaption || nowEmpty)
        Q_EMIT onCallNowChanged();

    QList<ScheduleCardItem> schedules;
    for (const BoardSchedule &schedule : board.schedules)
        schedules.append(scheduleCardFor(board, schedule, now));
    if (assignChanged(m_schedules, schedules))
        Q_EMIT schedulesChanged();

    QStringList rotations;
    for (const BoardRotation &rotation : board.rotations)
        rotations.append(rotation.id);
    if (assignChanged(m_rotationIds, rotations))
        Q_EMIT rotationsChanged();

    if (assignChanged(m_coverage, m_view ? coverageFor(board, *m_view) : CoverageItem()))
        Q_EMIT coverageChanged();
    // Must come after m_schedules is assigned, because it walks those cards.
    updateOpenLists();
}

// Lists the open schedules in card order. A schedule no longer on the board drops out, even if the
// view still has it marked open.
void OnCallSectionModel::updateOpenLists()
{
    QStringList open;
    if (m_view) {
        for (const ScheduleCardItem &schedule : std::as_const(m_schedules)) {
            if (m_view->shiftListOpen(schedule.id))
                open.append(schedule.id);
        }
    }
    if (assignChanged(m_openShiftLists, open))
        Q_EMIT openShiftListsChanged();
}

// A result that is not null also means that m_view is set, which the callers rely on when they use
// it afterwards. The pointer leads into the view's own board, so use it at once and do not keep
// it.
const OnCallBoard *OnCallSectionModel::actionBoard() const
{
    if (!m_view || !m_view->isAttached() || m_view->busy() || !m_view->currentBoard())
        return nullptr;
    return &*m_view->currentBoard();
}

std::optional<BoardSchedule> OnCallSectionModel::actionSchedule(const QString &scheduleId) const
{
    const OnCallBoard *board = actionBoard();
    return board ? board->schedule(scheduleId) : std::nullopt;
}

void OnCallSectionModel::newSchedule()
{
    // actionBoard() must be tested first, since it is what shows that m_view may be used.
    if (actionBoard() && m_view->canManage())
        fireAndForget(createSchedule(m_view, m_view->context()), u"on-call new schedule"_s);
}

void OnCallSectionModel::newRotation()
{
    if (const OnCallBoard *board = actionBoard(); board && m_view->canManage())
        fireAndForget(createRotation(m_view, m_view->context(), *board, m_view->now()), u"on-call new rotation"_s);
}

void OnCallSectionModel::openPerson(const QString &scheduleId, const QString &targetId)
{
    const std::optional<BoardSchedule> schedule = actionSchedule(scheduleId);
    if (!schedule || !m_view->canManage())
        return;
    // Looks the target up on the current schedule. An id that is no longer there starts nothing.
    for (const ScheduleTarget &target : schedule->people()) {
        if (target.id == targetId) {
            // Calling actionBoard() again is fine here: actionSchedule() gave a schedule only
            // because there was a board, and nothing has changed the view since.
            fireAndForget(personActions(m_view, m_view->context(), *actionBoard(), *schedule, target),
                          u"on-call person actions"_s);
            return;
        }
    }
}

void OnCallSectionModel::addPerson(const QString &scheduleId)
{
    const std::optional<BoardSchedule> schedule = actionSchedule(scheduleId);
    if (schedule && m_view->canManage())
        fireAndForget(addPersonToSchedule(m_view, m_view->context(), *actionBoard(), *schedule),
                      u"on-call add person"_s);
}

void OnCallSectionModel::coverShift(const QString &scheduleId, const QString &userId)
{
    const std::optional<BoardSchedule> schedule = actionSchedule(scheduleId);
    if (!schedule || !m_view->canManage())
        return;
    const OnCallBoard &board = *actionBoard();
    // An empty user id means that no particular person comes off, and the cover flow is told so by
    // an empty optional.
    const std::optional<BoardPerson> comingOff = userId.isEmpty() ? std::nullopt : board.person(userId);
    // The namespace is needed: inside the class, the plain name finds this method, not the free
    // function. The same goes for deleteSchedule below.
    fireAndForget(teamui::coverShift(m_view, m_view->context(), board, *schedule, m_view->now(), comingOff),
                  u"on-call cover"_s);
}

void OnCallSectionModel::deleteSchedule(const QString &scheduleId)
{
    const std::optional<BoardSchedule> schedule = actionSchedule(scheduleId);
    if (schedule && m_view->canManage())
        fireAndForget(teamui::deleteSchedule(m_view, m_view->context(), *schedule), u"on-call delete schedule"_s);
}

void OnCallSectionModel::repair(int verdictIndex)
{
    const OnCallBoard *board = actionBoard();
    // The index comes from a row built earlier, so it is checked against the verdicts of the board
    // as it is now.
    if (!board || verdictIndex < 0 || verdictIndex >= board->verdicts.size())
        return;
    // Worked out afresh from the current board and rights, so a row that is no longer repairable
    // does nothing when tapped.
    const std::optional<CoverageRepair> repair = coverageRepair(
        *board, m_view->canEditChain(), m_view->canManage(), board->verdicts.at(verdictIndex), m_view->busy());
    if (repair)
        fireAndForget(runCoverageRepair(m_view, m_view->context(), *board, *repair), u"on-call coverage repair"_s);
}

} // namespace korvo::teamui
