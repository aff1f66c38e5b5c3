#pragma once
// What the partner team screen shows, as one value for QML: the page's
// measures at its width, the title, the card for someone who may not read
// the team, the summary, the invitation and the empty roster's texts, and
// the roster's groups.

#include "design_system/components/rows/korvoavatar.h"
#include "features/team/ui/teamrowitems.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {
struct PartnerTeamState;
struct PartnerPageLayout;
} // namespace korvo

namespace korvo::teamui {

class PartnerTeamView {
    Q_GADGET
    QML_VALUE_TYPE(partnerTeamView)
    Q_PROPERTY(double gutter MEMBER gutter)
    Q_PROPERTY(double maxContentWidth MEMBER maxContentWidth)
    // A TeamRowDensity, as an int: Qt 6.4's compiled QML cannot read an
    // enum-typed property of a value type.
    Q_PROPERTY(int density READ densityValue)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool canRead MEMBER canRead)
    Q_PROPERTY(QString noAccessTitle MEMBER noAccessTitle)
    Q_PROPERTY(QString noAccessSubtitle MEMBER noAccessSubtitle)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(bool canInvite MEMBER canInvite)
    Q_PROPERTY(QString emptyTitle MEMBER emptyTitle)
    Q_PROPERTY(QString emptySubtitle MEMBER emptySubtitle)
    Q_PROPERTY(QList<korvo::teamui::TeamGroupItem> groups MEMBER groups)

public:
    double gutter = 0;
    double maxContentWidth = 0;
    ds::TeamRowDensity density = ds::TeamRowDensity::Stacked;
    QString label;
    QString title;
    bool canRead = false;
    QString noAccessTitle;
    QString noAccessSubtitle;
    // Empty until the roster has loaded.
    QString summary;
    bool canInvite = false;
    QString emptyTitle;
    QString emptySubtitle;
    // Empty until the roster has loaded.
    QList<TeamGroupItem> groups;

    [[nodiscard]] int densityValue() const { return int(density); }
    [[nodiscard]] static PartnerTeamView of(const PartnerTeamState &state, const PartnerPageLayout &layout);
    friend bool operator==(const PartnerTeamView &, const PartnerTeamView &) = default;
};

} // namespace korvo::teamui
