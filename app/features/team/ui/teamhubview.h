#pragma once
// What the team hub shows, as one value for QML: the page's measures at its
// width, the page's card when it is not the hub, the header, the stale and
// site on-call rows' texts, the statistics tiles, the tab counts and the
// People tab's columns, headings and groups.

#include "features/team/state/teamhubstate.h"
#include "features/team/ui/teamrowitems.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {
struct FernloSpacing;
} // namespace korvo::ds

namespace korvo::teamui {

class TeamHubView {
    Q_GADGET
    QML_VALUE_TYPE(teamHubView)
    Q_PROPERTY(double gutter MEMBER gutter)
    Q_PROPERTY(double contentWidth MEMBER contentWidth)
    Q_PROPERTY(bool compact MEMBER compact)
    // A TeamHubModel.PageState, as an int: Qt 6.4's compiled QML cannot
    // read an enum-typed property of a value type.
    Q_PROPERTY(int page READ pageValue)
    Q_PROPERTY(QString cardTitle MEMBER cardTitle)
    Q_PROPERTY(QString cardSubtitle MEMBER cardSubtitle)
    Q_PROPERTY(QString siteName MEMBER siteName)
    Q_PROPERTY(QString siteSlug MEMBER siteSlug)
    Q_PROPERTY(QString headerLine MEMBER headerLine)
    Q_PROPERTY(bool showInvite MEMBER showInvite)
    Q_PROPERTY(bool canInvite MEMBER canInvite)
    Q_PROPERTY(bool siteOnCallShown MEMBER siteOnCallShown)
    Q_PROPERTY(QString siteOnCallTitle MEMBER siteOnCallTitle)
    Q_PROPERTY(QString siteOnCallSubtitle MEMBER siteOnCallSubtitle)
    Q_PROPERTY(QList<korvo::teamui::TeamStatTileItem> tiles MEMBER tiles)
    Q_PROPERTY(QStringList counts MEMBER counts)
    Q_PROPERTY(bool hasOthers MEMBER hasOthers)
    Q_PROPERTY(bool wide MEMBER wide)
    Q_PROPERTY(double mainWidth MEMBER mainWidth)
    Q_PROPERTY(double sideWidth MEMBER sideWidth)
    Q_PROPERTY(double columnGap MEMBER columnGap)
    // TeamRowDensity values, as ints (see page).
    Q_PROPERTY(int mainDensity READ mainDensityValue)
    Q_PROPERTY(int sideDensity READ sideDensityValue)
    Q_PROPERTY(QString siteHeading MEMBER siteHeading)
    Q_PROPERTY(QString siteCountLine MEMBER siteCountLine)
    Q_PROPERTY(QString noSiteGroupRow MEMBER noSiteGroupRow)
    Q_PROPERTY(QList<korvo::teamui::TeamGroupItem> siteGroups MEMBER siteGroups)
    Q_PROPERTY(QList<korvo::teamui::TeamGroupItem> sideGroups MEMBER sideGroups)

public:
    double gutter = 16;
    double contentWidth = 0;
    bool compact = true;
    TeamHubPage page = TeamHubPage::noSite;
    QString cardTitle;
    QString cardSubtitle;
    QString siteName;
    QString siteSlug;
    QString headerLine;
    bool showInvite = false;
    bool canInvite = false;
    bool siteOnCallShown = false;
    QString siteOnCallTitle;
    QString siteOnCallSubtitle;
    QList<TeamStatTileItem> tiles;
    QStringList counts{QString(), QString(), QString()};
    bool hasOthers = false;
    bool wide = false;
    double mainWidth = 0;
    double sideWidth = 0;
    double columnGap = 0;
    ds::TeamRowDensity mainDensity = ds::TeamRowDensity::Stacked;
    ds::TeamRowDensity sideDensity = ds::TeamRowDensity::Stacked;
    // The People tab's, once the roster has loaded.
    QString siteHeading;
    QString siteCountLine;
    QString noSiteGroupRow;
    QList<TeamGroupItem> siteGroups;
    QList<TeamGroupItem> sideGroups;

    [[nodiscard]] int pageValue() const { return int(page); }
    [[nodiscard]] int mainDensityValue() const { return int(mainDensity); }
    [[nodiscard]] int sideDensityValue() const { return int(sideDensity); }
    // At `width`, with `spacing`; `tracksFit` when the pills' tracks fit.
    [[nodiscard]] static TeamHubView of(const TeamHubState &state, const ds::FernloSpacing &spacing, double width,
                                        bool tracksFit);
    friend bool operator==(const TeamHubView &, const TeamHubView &) = default;
};

} // namespace korvo::teamui
