/*
 * Runs the rotation sheets from opening to result. A show function packs its input, awaits the
 * sheet and turns the value it closed with into a typed optional; on the other side a model's
 * save() closes the modal route with that value. Both sheet models own a member list, whose
 * changed() signal carries edits back to them. Pickers run as coroutines on guarded pointers,
 * which are tested again after a wait because the sheet may be gone by then.
 */
#include "features/oncall/ui/rotationsheets.h"

#include "core/kernel/async.h"
#include "features/oncall/ui/oncallpickers.h"
#include "features/oncall/ui/oncallmodals.h"
#include "ui/modal/modalhelpers.h"
#include "ui/modal/modalhost.h"
#include "ui/modal/modaltexts.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Does nothing when `from` sits in no modal route.
void rotaCloseSheetOf(QQuickItem *from, const QVariant &value)
{
    if (modal::KorvoModalRoute *route = modal::ModalHost::routeOf(from))
        route->close(value);
}

QString rotaCancelText()
{
    return QString::fromUtf16(modal::texts::kCancel);
}

} // namespace

// Opens `file` with the input; the result of type R, or nothing.
template <typename R>
QCoro::Task<std::optional<R>> showRotaSheet(QPointer<QQuickItem> context, QString file, RotationSheetInput input)
{
    const QVariantMap properties{{u"input"_s, QVariant::fromValue(input)}};
    const std::optional<QVariant> closed = co_await showOnCallSheet(context, file, properties);
    // A dismissed sheet and a value of another type both end as nothing, so callers have one case
    // to test.
    if (!closed || !closed->canConvert<R>())
        co_return std::nullopt;
    const R result = closed->value<R>();
    co_return result;
}

QCoro::Task<std::optional<RotationEditorResult>> showRotationEditor(QPointer<QQuickItem> context, QDateTime now,
                                                                    QList<BoardPerson> people,
                                                                    std::optional<BoardRotation> current)
{
    RotationSheetInput input;
    input.now = now;
    input.people = std::move(people);
    input.rotation = std::move(current);
    co_return co_await showRotaSheet<RotationEditorResult>(context, u"RotationSheet.qml"_s, input);
}

// Leaves the input's `now` unset, as ParticipantsSheetModel does not read it.
QCoro::Task<std::optional<ParticipantsEditorResult>> showParticipantsEditor(QPointer<QQuickItem> context,
                                                                            QList<BoardPerson> people,
                                                                            BoardRotation rotation)
{
    RotationSheetInput input;
    input.people = std::move(people);
    input.rotation = std::move(rotation);
    co_return co_await showRotaSheet<ParticipantsEditorResult>(context, u"ParticipantsSheet.qml"_s, input);
}

QCoro::Task<std::optional<int>> showOnCallNumber(QPointer<QQuickItem> context, std::function<QString(int)> label)
{
    QList<OnCallChoice<int>> choices;
    // The choice carries the length itself, not its position: picking the fifth entry returns 6.
    for (int n : turnLengthChoices())
        choices.append({label(n), std::nullopt, n, false});
    co_return co_await showOnCallChoice(context, choices, QString(rotationSheetTexts::turnTitle));
}

// --- the member list ---

void RotaMemberList::reset(QList<BoardPerson> people, QList<RotaMember> members, std::optional<QString> onCallId)
{
    // All three parts are replaced before the signal, so a listener never sees new members beside
    // old people or an old on-call id.
    m_people = std::move(people);
    m_members = std::move(members);
    m_onCallId = std::move(onCallId);
    Q_EMIT changed();
}

QList<teamui::OnCallSheetRowItem> RotaMemberList::rows() const
{
    QList<teamui::OnCallSheetRowItem> rows;
    for (int i = 0; i < m_members.size(); ++i) {
        const RotaMemberRow row = rotaMemberRow(m_members.at(i), i, m_onCallId);
        rows.append({row.title, row.value, row.subtitle, row.attention});
    }
    return rows;
}

teamui::RotaMemberTexts RotaMemberList::texts()
{
    namespace t = rotationSheetTexts;
    teamui::RotaMemberTexts out;
    out.header = t::editorHeader;
    out.caption = t::editorCaption;
    out.nobody = t::nobodyYet;
    out.nobodySubtitle = t::nobodyYetSubtitle;
    out.add = t::addSomeone;
    return out;
}

void RotaMemberList::openMember(int index, QQuickItem *context)
{
    // The flow is static and takes a guarded pointer, so it can outlive this list while a picker
    // is open.
    fireAndForget(memberFlow(this, index, context), u"rotation member"_s);
}

void RotaMemberList::addSomeone(QQuickItem *context)
{
    fireAndForget(addFlow(this, context), u"rotation add member"_s);
}

QCoro::Task<> RotaMemberList::memberFlow(QPointer<RotaMemberList> self, int index, QPointer<QQuickItem> context)
{
    if (!self || index < 0 || index >= self->m_members.size())
        co_return;
    // A copy, because the list can change during the wait and a reference into it could dangle.
    const RotaMember member = self->m_members.at(index);
    QList<OnCallChoice<int>> choices;
    // The offered actions depend on the member's place and the list's size. The action travels
    // through the picker as an int and is cast back below.
    for (RotaMemberAction action : rotaMemberActions(index, int(self->m_members.size())))
        choices.append({rotaMemberActionLabel(action), std::nullopt, int(action), false});
    const std::optional<int> picked = co_await showOnCallChoice(context, choices, member.label);
    if (!picked || !self)
        co_return;
    // The list may have changed meanwhile: act on the member that was tapped.
    const qsizetype at = self->m_members.indexOf(member);
    if (at < 0)
        co_return;
    // Uses the place found after the wait: if the member was tapped at 2 and an earlier one has
    // since gone, this acts on 1.
    applyRotaMemberAction(self->m_members, int(at), RotaMemberAction(*picked));
    Q_EMIT self->changed();
}

QCoro::Task<> RotaMemberList::addFlow(QPointer<RotaMemberList> self, QPointer<QQuickItem> context)
{
    if (!self)
        co_return;
    const QList<BoardPerson> candidates = rotaCandidates(self->m_people, self->m_members);
    const std::optional<BoardPerson> picked =
        co_await showOnCallPersonPicker(context, candidates, QString(rotationSheetTexts::addTitle));
    // The candidates date from before the wait, so the id is checked once more; otherwise a person
    // added meanwhile could end up in the list twice.
    if (!picked || !self || rotaMemberIds(self->m_members).contains(picked->goalertUserId))
        co_return;
    self->m_members.append(RotaMember::of(*picked));
    Q_EMIT self->changed();
}

// --- the rotation sheet ---

RotationSheetModel::RotationSheetModel(QObject *parent)
    : QObject(parent)
{
    // The list is the one being edited, while valid() and result() read m_state. Copying the
    // members before the signal keeps canSave and the saved result in line with what is shown.
    connect(&m_members, &RotaMemberList::changed, this, [this] {
        m_state.members = m_members.members();
        Q_EMIT changed();
    });
}

void RotationSheetModel::setInput(const RotationSheetInput &input)
{
    m_input = input;
    // The state comes first because it supplies the list's starting members. Resetting the list
    // then fires its changed(), which writes those same members back into the state. No on-call id
    // is passed here.
    m_state = RotationSheetState::initial(m_input.now, m_input.people, m_input.rotation);
    m_members.reset(m_input.people, m_state.members, std::nullopt);
    Q_EMIT changed();
}

QString RotationSheetModel::title() const
{
    return m_state.isNew ? rotationSheetTexts::newTitle : rotationSheetTexts::editTitle;
}

QString RotationSheetModel::saveLabel() const
{
    return m_state.isNew ? rotationSheetTexts::create : rotationSheetTexts::saveSettings;
}

QString RotationSheetModel::cancelLabel()
{
    return rotaCancelText();
}

QList<teamui::OnCallSheetRowItem> RotationSheetModel::rows() const
{
    QList<teamui::OnCallSheetRowItem> rows;
    // The row order must match the cases in editFlow(), since QML passes back the row's position:
    // 3 has to be the turn length.
    for (const RotationSheetRow &row : rotationSheetRows(m_state, m_input.now))
        rows.append({row.title, row.value, QString(), row.attention});
    return rows;
}

void RotationSheetModel::edit(int row, QQuickItem *context)
{
    fireAndForget(editFlow(this, row, context), u"rotation sheet"_s);
}

void RotationSheetModel::save(QQuickItem *from)
{
    // Checked here as well as through canSave, because QML can call save() directly.
    if (!m_state.valid())
        return;
    rotaCloseSheetOf(from, QVariant::fromValue(m_state.result()));
}

QCoro::Task<> RotationSheetModel::editFlow(QPointer<RotationSheetModel> self, int row, QPointer<QQuickItem> context)
{
    if (!self)
        co_return;
    // A snapshot for the pickers' starting values. Answers are written to self->m_state one field
    // at a time, so changes made to other fields during the wait survive.
    const RotationSheetState state = self->m_state;
    switch (row) {
    case 0: {
        const QString title = state.isNew ? rotationSheetTexts::nameNew : rotationSheetTexts::nameEdit;
        const std::optional<QString> name =
            co_await showOnCallTextEntry(context, QString(rotationSheetTexts::nameAction),
                                         QString(rotationSheetTexts::nameField), title, state.name);
        // No name means the entry was cancelled, and the old one stays.
        if (name && self) {
            self->m_state.name = *name;
            Q_EMIT self->changed();
        }
        co_return;
    }
    case 1: {
        const std::optional<QString> zone = co_await showOnCallTimeZonePicker(context, state.timeZone);
        if (zone && self) {
            self->m_state.timeZone = *zone;
            Q_EMIT self->changed();
        }
        co_return;
    }
    case 2: {
        QList<OnCallChoice<int>> choices;
        for (RotationCadence cadence :
             {RotationCadence::hourly, RotationCadence::daily, RotationCadence::weekly, RotationCadence::monthly})
            choices.append({rotationCadenceLabel(cadence), cadenceDetail(cadence), int(cadence), false});
        const std::optional<int> cadence =
            co_await showOnCallChoice(context, choices, QString(rotationSheetTexts::cadenceTitle));
        // Changes the unit and leaves the turn length alone: a length of 2 under weekly stays 2
        // under daily.
        if (cadence && self) {
            self->m_state.cadence = RotationCadence(*cadence);
            Q_EMIT self->changed();
        }
        co_return;
    }
    case 3: {
        const RotationCadence cadence = state.cadence;
        // Captures the cadence by value, so the labels keep the unit that applied when the row was
        // tapped.
        const std::function<QString(int)> label = [cadence](int n) { return turnLengthText(n, cadence); };
        const std::optional<int> length = co_await showOnCallNumber(context, label);
        if (length && self) {
            self->m_state.shiftLength = *length;
            Q_EMIT self->changed();
        }
        co_return;
    }
    case 4:
        // Kept apart because it asks twice, for a date and then for a time.
        co_await pickHandoff(self, context);
        co_return;
    default:
        co_return;
    }
}

QCoro::Task<> RotationSheetModel::pickHandoff(QPointer<RotationSheetModel> self, QPointer<QQuickItem> context)
{
    // The context is tested too, as its raw pointer goes to the modal helpers.
    if (!self || !context)
        co_return;
    // The state holds the hand-off in UTC, while the pickers work in this device's local time
    // rather than in the rotation's chosen zone.
    const QDateTime now = self->m_input.now.toLocalTime();
    const QDateTime first = self->m_state.firstHandoff.toLocalTime();
    // The range runs from one day before now to 365 days after it.
    const QDateTime firstDate = now.addDays(-1);
    const QDateTime lastDate = now.addDays(365);
    // The earliest date, the current value and the latest date share one type, so a mix-up in
    // their order would still compile.
    const std::optional<QDate> date = co_await modal::showKorvoDatePicker(
        context.data(), firstDate, QString(rotationSheetTexts::handoffHelp), first, lastDate);
    // The context is needed again for the time picker, so it is tested along with the model.
    if (!date || !self || !context)
        co_return;
    // Drops the seconds: 14:30:45 opens the picker at 14:30.
    const QTime initial(first.time().hour(), first.time().minute());
    const std::optional<QTime> time =
        co_await modal::showKorvoTimePicker(context.data(), QString(rotationSheetTexts::handoffHelp), initial);
    if (!time || !self)
        co_return;
    // Nothing is stored until both answers are in, so cancelling the time also discards the date.
    // The pair is read as local time and turned back into UTC: at two hours ahead, 09:00 is kept
    // as 07:00.
    self->m_state.firstHandoff = QDateTime(*date, QTime(time->hour(), time->minute()), Qt::LocalTime).toUTC();
    // Set even when the same moment was picked again, as the old value is not compared.
    self->m_state.handoffChanged = true;
    Q_EMIT self->changed();
}

// --- the participants sheet ---

ParticipantsSheetModel::ParticipantsSheetModel(QObject *parent)
    : QObject(parent)
{
    // The note is renewed before the signal, so QML reads one that fits the new order.
    connect(&m_members, &RotaMemberList::changed, this, [this] {
        refreshNote();
        Q_EMIT changed();
    });
}

void ParticipantsSheetModel::setInput(const RotationSheetInput &input)
{
    m_input = input;
    // Has to be set before the list is reset, because that reset triggers refreshNote(), which
    // reads it. Without a rotation in the input an empty one stands in.
    m_rotation = m_input.rotation.value_or(BoardRotation{});
    QList<RotaMember> members;
    for (const RotationParticipant &participant : m_rotation.participants)
        members.append(RotaMember::of(participant, m_input.people));
    // Stays empty when nobody is active, and then no member is handed over as on call.
    std::optional<QString> onCall;
    if (m_rotation.activeParticipant)
        onCall = m_rotation.activeParticipant->goalertUserId;
    // Needs no signal of its own afterwards: the list's changed() is passed on by the
    // constructor's connection.
    m_members.reset(m_input.people, members, onCall);
}

QString ParticipantsSheetModel::title() const
{
    return participantsSheetTitle(m_rotation.name);
}

QString ParticipantsSheetModel::cancelLabel()
{
    return rotaCancelText();
}

void ParticipantsSheetModel::refreshNote()
{
    // Takes the rotation as it was opened beside the edited members; edits do not touch
    // m_rotation.
    m_note = participantsNote(m_rotation, m_input.people, m_members.members());
}

void ParticipantsSheetModel::save(QQuickItem *from)
{
    // Has no validity check, unlike the rotation sheet, so an emptied list is passed on too.
    rotaCloseSheetOf(from, QVariant::fromValue(participantsResult(m_rotation, m_members.members())));
}

} // namespace korvo
