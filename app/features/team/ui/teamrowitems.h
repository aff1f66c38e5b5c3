#pragma once
// What the team screens hand their QML: a pill, a member row, a group card
// and a statistics tile, as value types.

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {
struct RosterEntry;
struct RosterGroup;
struct TeamRoster;
struct TeamPill;
struct TeamStatTileSpec;
struct PartnerFooter;
class OnCallIndex;
} // namespace korvo

class QDateTime;

namespace korvo::teamui {

namespace TeamPillKindNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(TeamPillKind)
// Which pill TeamPillView draws (a TeamPill's kind); QML reads
// TeamPillKind.TeamPillKind.attention.
enum class TeamPillKind { role, attention, unreachable };
Q_ENUM_NS(TeamPillKind)
} // namespace TeamPillKindNs
using TeamPillKind = TeamPillKindNs::TeamPillKind;

class TeamPillItem {
    Q_GADGET
    QML_VALUE_TYPE(teamPillItem)
    // A TeamPillKind, as an int: Qt 6.4's compiled QML cannot read an
    // enum-typed property of a value type.
    Q_PROPERTY(int kind READ kindValue)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(int emphasis MEMBER emphasis) // a RoleEmphasis value
    Q_PROPERTY(bool muted MEMBER muted)
public:
    TeamPillKind kind = TeamPillKind::role;
    QString label;
    int emphasis = 2;
    bool muted = false;
    [[nodiscard]] int kindValue() const { return int(kind); }
    [[nodiscard]] static TeamPillItem of(const TeamPill &pill);
    friend bool operator==(const TeamPillItem &, const TeamPillItem &) = default;
};

class TeamRowItem {
    Q_GADGET
    QML_VALUE_TYPE(teamRowItem)
    Q_PROPERTY(QString username MEMBER username)
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(QString initials MEMBER initials)
    Q_PROPERTY(int presence MEMBER presence) // an AvatarPresence value
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString secondary MEMBER secondary)
    Q_PROPERTY(korvo::teamui::TeamPillItem rolePill MEMBER rolePill)
    Q_PROPERTY(bool hasStatePill MEMBER hasStatePill)
    Q_PROPERTY(korvo::teamui::TeamPillItem statePill MEMBER statePill)
    Q_PROPERTY(bool hasOriginPill MEMBER hasOriginPill)
    Q_PROPERTY(korvo::teamui::TeamPillItem originPill MEMBER originPill)
    Q_PROPERTY(QList<korvo::teamui::TeamPillItem> onCallPills MEMBER onCallPills)
    Q_PROPERTY(QString spoken MEMBER spoken)
    Q_PROPERTY(bool dimmed MEMBER dimmed)
    Q_PROPERTY(int index MEMBER index) // the entry's place in the roster
public:
    QString username;
    QString email;
    QString initials;
    int presence = 0;
    QString name;
    QString secondary;
    TeamPillItem rolePill;
    bool hasStatePill = false;
    TeamPillItem statePill;
    bool hasOriginPill = false;
    TeamPillItem originPill;
    QList<TeamPillItem> onCallPills;
    QString spoken;
    bool dimmed = false;
    int index = -1;

    // A roster row: with the on-call pills (the hub) or the origin pill (a
    // partner's team).
    [[nodiscard]] static TeamRowItem of(const RosterEntry &entry, const QDateTime &now, bool withOnCall,
                                        bool withOrigin, int index);
    friend bool operator==(const TeamRowItem &, const TeamRowItem &) = default;
};

class TeamGroupItem {
    Q_GADGET
    QML_VALUE_TYPE(teamGroupItem)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(QList<korvo::teamui::TeamRowItem> rows MEMBER rows)
    Q_PROPERTY(QString emptyRow MEMBER emptyRow) // a read-only row instead of members
    Q_PROPERTY(bool hasFooter MEMBER hasFooter)
    Q_PROPERTY(QString footerTitle MEMBER footerTitle)
    Q_PROPERTY(QString footerSubtitle MEMBER footerSubtitle)
    Q_PROPERTY(QString footerLocation MEMBER footerLocation)
public:
    QString title;
    QString caption;
    QString count;
    QList<TeamRowItem> rows;
    QString emptyRow;
    bool hasFooter = false;
    QString footerTitle;
    QString footerSubtitle;
    QString footerLocation;
    // A roster group's card, each row knowing its entry's place in `roster`.
    [[nodiscard]] static TeamGroupItem of(const RosterGroup &group, const TeamRoster &roster, const QDateTime &now,
                                          bool withOnCall, bool withOrigin);
    void setFooter(const PartnerFooter &footer);
    friend bool operator==(const TeamGroupItem &, const TeamGroupItem &) = default;
};

class TeamStatTileItem {
    Q_GADGET
    QML_VALUE_TYPE(teamStatTileItem)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool hasValue MEMBER hasValue)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(bool attention MEMBER attention)
    Q_PROPERTY(int tab MEMBER tab)
public:
    QString label;
    QString key;
    QString value;
    bool hasValue = false;
    QString detail;
    bool attention = false;
    int tab = 0;
    [[nodiscard]] static TeamStatTileItem of(const TeamStatTileSpec &spec);
    friend bool operator==(const TeamStatTileItem &, const TeamStatTileItem &) = default;
};

} // namespace korvo::teamui
