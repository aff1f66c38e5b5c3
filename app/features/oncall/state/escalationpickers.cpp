/*
 * Turns the board and a step's present settings into the entries of the escalation pickers. Waits
 * and repeat counts come from short fixed lists, destinations from the board's schedules,
 * rotations and people. Destinations already on the step are dropped by key, while ones that would
 * reach nobody may stay in the list, marked for attention.
 */
#include "features/oncall/state/escalationpickers.h"

#include "features/oncall/state/oncallboardtexts.h"
#include "features/oncall/state/oncalltime.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

QList<int> delayOptions(std::optional<int> current)
{
    QList<int> options{1, 2, 5, 10, 15, 30, 45, 60, 120, 240};
    // A current wait of 20 is appended and sorted in between 15 and 30, and 0 goes to the front. A
    // missing, negative or already listed wait leaves the list as it is, so there are no
    // duplicates.
    if (current && *current >= 0 && !options.contains(*current)) {
        options.append(*current);
        std::sort(options.begin(), options.end());
    }
    return options;
}

QList<OnCallChoice<int>> delayChoices(std::optional<int> current)
{
    QList<OnCallChoice<int>> choices;
    for (int minutes : delayOptions(current))
        choices.append({formatDelay(minutes), std::nullopt, minutes, false});
    return choices;
}

QList<OnCallChoice<int>> repeatChoices(std::optional<int> current)
{
    QList<OnCallChoice<int>> choices;
    for (int n = 0; n <= 5; ++n) {
        const QString label = n == 0 ? u"Do not repeat"_s : n == 1 ? u"Repeat once"_s : u"Repeat %1 times"_s.arg(n);
        std::optional<QString> detail;
        // An empty optional equals no number, so an unknown count marks no row, and neither does a
        // count above 5.
        if (current == n)
            detail = u"Set now"_s;
        choices.append({label, detail, n, false});
    }
    return choices;
}

// Keys are matched as plain text, so whoever fills an exclusion set has to build them here, with
// the same kind text.
QString chainTargetKey(const QString &kind, const QString &id)
{
    return kind + u':' + id;
}

namespace {

OnCallChoice<ChainDestination> chainPersonChoice(const OnCallBoard &board, const BoardPerson &person)
{
    OnCallChoice<ChainDestination> choice{person.label, std::nullopt,
                                          {person.goalertUserId, ChainTargetKind::person, person.label}, false};
    // The order decides: a reachable person is described by their channels even if a demo flag is
    // set. The demo wording applies if either flag on the person or the board's own notPaged list
    // says so. Only someone who is neither reachable nor exempt is marked for attention.
    if (person.reachable) {
        choice.detail = u"Person · reachable by "_s + describeChannels(person).value_or(u"a set-up channel"_s);
    } else if (person.demoAccount || person.notPaged || board.notPaged.contains(person.goalertUserId)) {
        choice.detail = u"Person · Demo account — not paged by design"_s;
    } else {
        choice.detail = u"Person · no working way to be reached"_s;
        choice.attention = true;
    }
    return choice;
}

} // namespace

QList<OnCallChoice<ChainDestination>> chainTargetChoices(const OnCallBoard &board, const QSet<QString> &excluded)
{
    QList<OnCallChoice<ChainDestination>> choices;
    // Excluded keys carry the kind as wire text, so the enum values are converted once here to
    // make the lookups below match.
    const QString scheduleKind = chainTargetKindWire(ChainTargetKind::schedule);
    const QString rotationKind = chainTargetKindWire(ChainTargetKind::rotation);
    const QString personKind = chainTargetKindWire(ChainTargetKind::person);
    for (const BoardSchedule &schedule : board.schedules) {
        if (excluded.contains(chainTargetKey(scheduleKind, schedule.id)))
            continue;
        const qsizetype n = schedule.people().size();
        const QString detail = n == 1 ? u"Schedule · 1 person on it"_s : u"Schedule · %1 people on it"_s.arg(n);
        // The attention mark follows the schedule's targets, not the number of people in the
        // detail.
        choices.append({schedule.name, detail, {schedule.id, ChainTargetKind::schedule, schedule.name},
                        schedule.targets.isEmpty()});
    }
    for (const BoardRotation &rotation : board.rotations) {
        if (excluded.contains(chainTargetKey(rotationKind, rotation.id)))
            continue;
        // A rotation without participants is still offered, but marked for attention.
        choices.append({rotation.name, u"Rotation · "_s + describeCadence(rotation),
                        {rotation.id, ChainTargetKind::rotation, rotation.name}, rotation.participants.isEmpty()});
    }
    for (const BoardPerson &person : board.people) {
        if (!excluded.contains(chainTargetKey(personKind, person.goalertUserId)))
            choices.append(chainPersonChoice(board, person));
    }
    return choices;
}

} // namespace korvo
