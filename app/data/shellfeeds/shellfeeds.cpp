/*
 * Defines the providers through which the shell reads the features, as placeholders without a
 * value. shellFeed() gives each its own name and a message naming the feature that has to supply
 * the override, so start-up must install the overrides before the shell reads them.
 */
#include "data/shellfeeds/shellfeeds.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

template<typename T>
Provider<T> shellFeed(const QString &name, const QString &feature)
{
    // The text becomes, for example, "shellReduceMotionProvider must be overridden with the
    // settings feature's at start-up."; `name` must match the variable for it to lead to the right
    // provider.
    return unimplementedProvider<T>(name, name + u" must be overridden with the "_s + feature + u" feature's at start-up."_s);
}

} // namespace

const Provider<bool> shellCanSwitchSitesProvider = shellFeed<bool>(u"shellCanSwitchSitesProvider"_s, u"dashboards"_s);
const Provider<bool> shellCanManageTeamProvider = shellFeed<bool>(u"shellCanManageTeamProvider"_s, u"dashboards"_s);

const Provider<bool> shellReduceMotionProvider = shellFeed<bool>(u"shellReduceMotionProvider"_s, u"settings"_s);
const Provider<std::monostate> shellWallMountWakeLockProvider =
    shellFeed<std::monostate>(u"shellWallMountWakeLockProvider"_s, u"settings"_s);
const Provider<WhatsNewOffer> shellWhatsNewOfferProvider =
    shellFeed<WhatsNewOffer>(u"shellWhatsNewOfferProvider"_s, u"settings"_s);
const Provider<ActingAsTransitionRule> shellActingAsTransitionProvider =
    shellFeed<ActingAsTransitionRule>(u"shellActingAsTransitionProvider"_s, u"settings"_s);

const Provider<RouteTrailHook> shellRouteTrailProvider =
    shellFeed<RouteTrailHook>(u"shellRouteTrailProvider"_s, u"field report"_s);
const Provider<std::monostate> shellReportOutboxSyncProvider =
    shellFeed<std::monostate>(u"shellReportOutboxSyncProvider"_s, u"field report"_s);
const Provider<QString> shellReportBoundaryKeyProvider =
    shellFeed<QString>(u"shellReportBoundaryKeyProvider"_s, u"field report"_s);

} // namespace korvo
