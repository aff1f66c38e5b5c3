/*
 * Holds the choices of one cover while it is put together, and turns them into sentences and a
 * result. The constructor picks a starting intent and window, the setters take what they are
 * given, and valid() judges the combination as it stands. preview() words an unfinished choice,
 * while coverConsequence() words the CoverSheetResult that result() hands over. People stay stored
 * when the intent changes, so valid() and result() ask needsOn() and needsOff() whether each
 * person counts.
 */
#include "features/oncall/state/coversheet.h"

#include "features/oncall/state/oncalltime.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr qint64 kPickableAhead = 15'552'000; // 180 days
const QString kCoverPlaceholder = u"the person you pick"_s;

QString labelOr(const std::optional<BoardPerson> &person, const QString &fallback)
{
    return person ? person->label : fallback;
}

} // namespace

QList<CoverKindRow> coverKindRows()
{
    return {
        {CoverIntent::replace, u"Swap one person for another"_s, u"Their pages go to someone else for the window."_s},
        {CoverIntent::off, u"Take someone off"_s, u"Nobody replaces them for the window."_s},
        {CoverIntent::add, u"Add an extra person"_s, u"Nobody comes off; one more person is paged too."_s},
    };
}

// A person already known to come off opens the sheet as a swap, otherwise it opens as an extra
// person. Fields are initialised in the order the class declares them, and m_start and m_end are
// computed from m_now, so m_now must stay declared before both.
CoverSheet::CoverSheet(BoardSchedule schedule, QList<BoardPerson> people, QDateTime now,
                       std::optional<BoardPerson> comingOff)
    : m_schedule(std::move(schedule))
    , m_people(std::move(people))
    , m_now(std::move(now))
    , m_intent(comingOff ? CoverIntent::replace : CoverIntent::add)
    , m_off(std::move(comingOff))
    , m_start(m_now)
    , m_end(m_now.addSecs(kCoverDefaultSeconds))
{
}

// The reference points into the sheet, so a later choose() for the same role changes what it
// shows.
const std::optional<BoardPerson> &CoverSheet::person(CoverRole role) const
{
    return role == CoverRole::taking ? m_on : m_off;
}

void CoverSheet::choose(CoverRole role, const BoardPerson &person)
{
    (role == CoverRole::taking ? m_on : m_off) = person;
}

QList<BoardPerson> CoverSheet::candidates(CoverRole role) const
{
    // Leaving out the other role's pick keeps one person from being offered for both sides of a
    // swap. People are compared by goalertUserId, and the one already chosen for this role stays
    // in the list.
    const std::optional<BoardPerson> &other = person(role == CoverRole::taking ? CoverRole::comingOff
                                                                               : CoverRole::taking);
    QList<BoardPerson> out;
    for (const BoardPerson &p : m_people) {
        if (!other || p.goalertUserId != other->goalertUserId)
            out.append(p);
    }
    return out;
}

void CoverSheet::setWindow(const CoverWindow &window)
{
    m_start = window.start;
    m_end = window.end;
}

void CoverSheet::setCustomStart(const QDateTime &start)
{
    m_start = start;
    // Compares with the new start, so m_start has to be set first. With a window of 10:00 to
    // 14:00, a start of 12:00 keeps the end, while a start of 15:00 moves it to 19:00.
    if (m_end <= m_start)
        m_end = m_start.addSecs(kCoverDefaultSeconds);
}

bool CoverSheet::matches(const CoverWindow &preset) const
{
    return coverPresetMatches(preset, m_start, m_end);
}

bool CoverSheet::custom() const
{
    // The presets are rebuilt from the fixed m_now, so they come out the same however long the
    // sheet stays open. A window picked by hand that happens to equal a preset counts as that
    // preset.
    const QList<OnCallChoice<CoverWindow>> presets = windows();
    return std::none_of(presets.cbegin(), presets.cend(),
                        [this](const OnCallChoice<CoverWindow> &p) { return matches(p.value); });
}

bool CoverSheet::valid() const
{
    // A person is required only if the intent needs one, so a leftover pick neither helps nor
    // blocks. The start may lie in the past, but the end must be after both the start and m_now,
    // which is the opening moment and not the current clock.
    return (!needsOn(m_intent) || m_on) && (!needsOff(m_intent) || m_off) && m_end > m_start && m_end > m_now;
}

QString CoverSheet::preview() const
{
    const QString window = formatWindow(m_start, m_end, m_now);
    const QString taking = labelOr(m_on, kCoverPlaceholder);
    const QString off = labelOr(m_off, kCoverPlaceholder);
    switch (m_intent) {
    case CoverIntent::replace:
        return window + u", pages for "_s + m_schedule.name + u" go to "_s + taking + u" instead of "_s + off + u"."_s;
    case CoverIntent::off:
        return window + u", "_s + off + u" gets no pages for "_s + m_schedule.name + u". Nobody replaces them."_s;
    case CoverIntent::add:
        // Leaves the switch for the sentence after it, so that each path returns. Without a
        // default label the compiler can warn when an intent is added and not handled here.
        break;
    }
    return window + u", pages for "_s + m_schedule.name + u" also go to "_s + taking + u"."_s;
}

CoverSheetResult CoverSheet::result() const
{
    // Designated initialisers must follow the order in which CoverSheetResult declares its fields.
    // Both ids start empty and are filled in below only for the roles the intent needs: a swap
    // changed to an extra person carries addUserId but no removeUserId.
    CoverSheetResult r{
        .addLabel = labelOr(m_on, QString()),
        .addUserId = std::nullopt,
        .end = m_end,
        .intent = m_intent,
        .removeLabel = labelOr(m_off, QString()),
        .removeUserId = std::nullopt,
        .start = m_start,
    };
    if (needsOn(m_intent) && m_on)
        r.addUserId = m_on->goalertUserId;
    if (needsOff(m_intent) && m_off)
        r.removeUserId = m_off->goalertUserId;
    return r;
}

QDateTime CoverSheet::firstPickable() const
{
    return m_now.toLocalTime().addSecs(-kCoverDaySeconds);
}

QDateTime CoverSheet::lastPickable() const
{
    return m_now.toLocalTime().addSecs(kPickableAhead);
}

QString coverPersonSubtitle(const std::optional<BoardPerson> &person)
{
    // Being reachable is tested first, so a demo account that can be reached gets no subtitle
    // either.
    if (!person || person->reachable)
        return {};
    if (person->demoAccount || person->notPaged)
        return u"Demo account — not paged by design"_s;
    return u"They have no working way to be reached right now."_s;
}

// Uses the labels of the result as they are, with no placeholder as in preview(), so an unchosen
// person would leave a gap in the sentence. Pass a result taken while the sheet was valid().
QString coverConsequence(const CoverSheetResult &result, const BoardSchedule &schedule, const QDateTime &now)
{
    const QString window = formatWindow(result.start, result.end, now);
    switch (result.intent) {
    case CoverIntent::add:
        return window + u", pages for "_s + schedule.name + u" also go to "_s + result.addLabel
            + u". Nobody comes off."_s;
    case CoverIntent::off:
        return window + u", "_s + result.removeLabel + u" gets no pages for "_s + schedule.name
            + u", and nobody replaces them."_s;
    case CoverIntent::replace:
        break;
    }
    return window + u", pages for "_s + schedule.name + u" go to "_s + result.addLabel + u" instead of "_s
        + result.removeLabel + u"."_s;
}

QString coverRefusalText(const OnCallRefusal &refusal, const QDateTime &now)
{
    // Both ends of the conflicting window are dereferenced below, so a conflict that lacks either
    // one falls back to the message that came with the refusal.
    if (refusal.code != u"cover_conflict"_s || !refusal.conflictingStart || !refusal.conflictingEnd)
        return refusal.message;
    const QString who = refusal.subjects.isEmpty() ? u"That person"_s : refusal.subjects.join(u" and "_s);
    return who + u" already has cover booked "_s + formatWindow(*refusal.conflictingStart, *refusal.conflictingEnd, now)
        + u". Change that one, or pick a different window."_s;
}

} // namespace korvo
