#pragma once
// The hub's tabs as QML sees them (TeamTab.TeamTab.onCall) and one tab of
// the tab bar as laid out.

#include "features/team/state/teamtab.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::teamui {

namespace TeamTabNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(TeamTab)
enum class TeamTab { people, onCall, escalation };
Q_ENUM_NS(TeamTab)
} // namespace TeamTabNs

[[nodiscard]] inline korvo::TeamTab toTeamTab(int tab)
{
    return tab == int(korvo::TeamTab::onCall)       ? korvo::TeamTab::onCall
           : tab == int(korvo::TeamTab::escalation) ? korvo::TeamTab::escalation
                                                   : korvo::TeamTab::people;
}

class TeamTabItem {
    Q_GADGET
    QML_VALUE_TYPE(teamTabItem)
    Q_PROPERTY(int tab MEMBER tab)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString count MEMBER count)   // empty: no count shown
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString spoken MEMBER spoken)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(double measuredWidth MEMBER measuredWidth)
    Q_PROPERTY(int flex MEMBER flex)
    Q_PROPERTY(double width MEMBER width) // the width it takes in the bar
public:
    int tab = 0;
    QString label;
    QString count;
    QString key;
    QString spoken;
    bool selected = false;
    double measuredWidth = 0;
    int flex = 1;
    double width = 0;
    friend bool operator==(const TeamTabItem &, const TeamTabItem &) = default;
};

} // namespace korvo::teamui
