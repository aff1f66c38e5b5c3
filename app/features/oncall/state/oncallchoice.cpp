/*
 * Fills the on-call pickers with rows, for people and for time zones. Each row carries the value
 * that picking it returns: the person itself, a zone name, or the marker for a zone typed by hand.
 */
#include "features/oncall/state/oncallchoice.h"

#include "features/oncall/state/oncallboardtexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

QList<OnCallChoice<BoardPerson>> personChoices(const QList<BoardPerson> &people, const QSet<QString> &boardNotPaged)
{
    QList<OnCallChoice<BoardPerson>> choices;
    choices.reserve(people.size());
    for (const BoardPerson &person : people) {
        OnCallChoice<BoardPerson> choice{person.label, std::nullopt, person, false};
        if (person.reachable) {
            // The fallback wording covers a person marked reachable whose channel list is empty,
            // where describeChannels gives nothing.
            choice.detail = u"Reachable by "_s + describeChannels(person).value_or(u"a set-up channel"_s);
        } else if (person.demoAccount || person.notPaged || boardNotPaged.contains(person.goalertUserId)) {
            // Any one of three signs is enough: the person's two flags or the board's own set,
            // looked up by goalertUserId. Such a person is unreachable on purpose, so the row is
            // not flagged for attention.
            choice.detail = u"Demo account — not paged by design"_s;
        } else {
            choice.detail = u"No way to be reached — they would not be paged"_s;
            choice.attention = true;
        }
        choices.append(choice);
    }
    return choices;
}

QStringList timeZoneList(const QString &current)
{
    QStringList zones{u"UTC"_s,
                      u"America/New_York"_s,
                      u"America/Chicago"_s,
                      u"America/Denver"_s,
                      u"America/Phoenix"_s,
                      u"America/Los_Angeles"_s,
                      u"America/Anchorage"_s,
                      u"Pacific/Honolulu"_s,
                      u"Europe/London"_s,
                      u"Europe/Dublin"_s};
    // Keeps the zone in use selectable: America/Detroit becomes the eleventh entry, while UTC,
    // already listed, is not added twice.
    if (!zones.contains(current))
        zones.append(current);
    return zones;
}

QList<OnCallChoice<QString>> timeZoneChoices(const QString &current)
{
    QList<OnCallChoice<QString>> choices;
    for (const QString &zone : timeZoneList(current))
        choices.append({zone, std::nullopt, zone, false});
    // This row's value is a marker, not a zone name, so whoever handles the pick must compare it
    // with otherZoneValue before using it as a zone.
    choices.append({QString(onCallPickerTexts::otherZoneLabel), std::nullopt,
                    QString(onCallPickerTexts::otherZoneValue), false});
    return choices;
}

QString trimmedEntry(const QString &text)
{
    return text.trimmed();
}

} // namespace korvo
