#pragma once
// What the command center shows, as one value for QML: the page's measures
// at its width, whether the board shows, the target, the offline banner, the
// dimming, the message of a site without an overview, and the page: the
// hero's state and samples, the system group cards in promoted order with
// their keys, the chart slots, the groups' and the trends' notes.

#include "design_system/components/hero/lumoherostate.h"
#include "design_system/painters/healthsample.h"
#include "design_system/tokens/fernlospacing.h"
#include "features/overview/state/commandcenterstate.h"
#include "features/overview/ui/overviewcards.h"
#include "features/overview/ui/overviewslot.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class CommandCenterView {
    Q_GADGET
    QML_VALUE_TYPE(commandCenterView)
    // A ds::KorvoFormFactor, as an int.
    Q_PROPERTY(int formFactor MEMBER formFactor)
    Q_PROPERTY(bool compact MEMBER compact)
    Q_PROPERTY(int groupColumns MEMBER groupColumns)
    Q_PROPERTY(int trendColumns MEMBER trendColumns)
    Q_PROPERTY(double horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(double contentWidth MEMBER contentWidth)
    Q_PROPERTY(double topPadding MEMBER topPadding)
    Q_PROPERTY(double bottomPadding MEMBER bottomPadding)
    Q_PROPERTY(double skeletonHeroHeight MEMBER skeletonHeroHeight)
    // Board mode: the wall-mount display is on and the window is not compact.
    Q_PROPERTY(bool board MEMBER board)
    Q_PROPERTY(QString slug MEMBER slug)
    Q_PROPERTY(QString uid MEMBER uid)
    Q_PROPERTY(bool offline MEMBER offline)
    // The snapshot came from the offline cache: the page is dimmed.
    Q_PROPERTY(bool stale MEMBER stale)
    // "No dashboards for this site", for the empty page.
    Q_PROPERTY(QString emptyText MEMBER emptyText)
    Q_PROPERTY(korvo::ds::LumoHeroState heroState MEMBER heroState)
    Q_PROPERTY(korvo::ds::HealthSampleSeries samples MEMBER samples)
    Q_PROPERTY(QDateTime from MEMBER from)
    Q_PROPERTY(QDateTime to MEMBER to)
    // Keyed "group-<composed index>", in promoted order.
    Q_PROPERTY(QList<korvo::OverviewGroupCard> groupCards MEMBER groupCards)
    Q_PROPERTY(QString groupsNote MEMBER groupsNote)
    Q_PROPERTY(bool hasSnapshot MEMBER hasSnapshot)
    // The chart slots' panel ids, group by group in promoted order.
    Q_PROPERTY(QList<int> chartPanels MEMBER chartPanels)
    Q_PROPERTY(korvo::OverviewSlotList chartSlots MEMBER chartSlots)
    Q_PROPERTY(QString trendNote MEMBER trendNote)

public:
    int formFactor = 0;
    bool compact = true;
    int groupColumns = 1;
    int trendColumns = 0;
    double horizontalPadding = 0;
    double contentWidth = 0;
    double topPadding = 0;
    double bottomPadding = 0;
    double skeletonHeroHeight = 0;
    bool board = false;
    QString slug;
    QString uid;
    bool offline = false;
    bool stale = false;
    QString emptyText;
    ds::LumoHeroState heroState;
    ds::HealthSampleSeries samples;
    QDateTime from;
    QDateTime to;
    QList<OverviewGroupCard> groupCards;
    QString groupsNote;
    bool hasSnapshot = false;
    QList<int> chartPanels;
    // Kept while its slots are unchanged, so the trend band keeps its tiles.
    OverviewSlotList chartSlots;
    QString trendNote;

    // The page at `width` with `spacing`; `before` is the view shown so far,
    // whose chart slot list stays while its slots do.
    [[nodiscard]] static CommandCenterView of(const CommandCenterState &state, const ds::FernloSpacing &spacing,
                                              double width, const CommandCenterView &before);
    friend bool operator==(const CommandCenterView &, const CommandCenterView &) = default;
};

} // namespace korvo
