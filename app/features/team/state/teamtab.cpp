/*
 * Translates team tabs into labels, locations, names and keys, and turns text back into a tab.
 * Unknown text leads to the people tab.
 */
#include "features/team/state/teamtab.h"

#include "features/oncall/state/oncalldependents.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString teamTabLabel(TeamTab tab)
{
    // There is no default, so a compiler can warn about a tab that is not handled; people shares
    // the final return with values outside the enum.
    switch (tab) {
    case TeamTab::onCall:
        return u"On call"_s;
    case TeamTab::escalation:
        return u"Escalation"_s;
    case TeamTab::people:
        break;
    }
    return u"People"_s;
}

QString teamTabLocation(TeamTab tab)
{
    switch (tab) {
    // The other two show on-call's sections.
    case TeamTab::onCall:
        return onCallSectionLocation(OnCallSection::onCall);
    case TeamTab::escalation:
        return onCallSectionLocation(OnCallSection::escalation);
    case TeamTab::people:
        break;
    }
    return u"/team"_s;
}

QString teamTabName(TeamTab tab)
{
    switch (tab) {
    case TeamTab::onCall:
        return u"onCall"_s;
    case TeamTab::escalation:
        return u"escalation"_s;
    case TeamTab::people:
        break;
    }
    return u"people"_s;
}

QString teamTabKey(TeamTab tab) { return u"team-tab-"_s + teamTabName(tab); }

TeamTab teamTabFromQuery(const std::optional<QString> &value)
{
    // The query is spelt in lower case, unlike the name "onCall". An empty optional equals neither
    // text and so gives people.
    if (value == u"oncall"_s)
        return TeamTab::onCall;
    if (value == u"escalation"_s)
        return TeamTab::escalation;
    return TeamTab::people;
}

TeamTab teamTabFromName(const QString &name)
{
    // Searching through teamTabName() keeps both directions in step. The match is exact, so
    // "oncall" gives people.
    for (TeamTab tab : kTeamTabs) {
        if (teamTabName(tab) == name)
            return tab;
    }
    return TeamTab::people;
}

} // namespace korvo
