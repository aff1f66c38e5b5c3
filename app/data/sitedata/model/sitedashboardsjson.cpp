/*
 * Reads and writes the dashboard list of a site as JSON. The list functions handle the wrapper
 * object and pass its entries, in order, to the single-dashboard functions.
 */
#include "data/sitedata/model/sitedashboardsjson.h"

#include "core/json/strictjson.h"

namespace korvo {

using namespace Qt::StringLiterals;
using namespace modeljson;

SiteDashboard siteDashboardFromJson(const QJsonObject &o)
{
    // A missing isOverview counts as false and is written out as an explicit false afterwards.
    return {requiredString(o, "SiteDashboard", "uid"_L1), requiredString(o, "SiteDashboard", "title"_L1),
            optionalString(o, "SiteDashboard", "url"_L1),
            optionalBool(o, "SiteDashboard", "isOverview"_L1).value_or(false)};
}

QJsonObject siteDashboardToJson(const SiteDashboard &dashboard)
{
    return {{u"uid"_s, dashboard.uid}, {u"title"_s, dashboard.title}, {u"url"_s, orNull(dashboard.url)},
            {u"isOverview"_s, dashboard.isOverview}};
}

SiteDashboards siteDashboardsFromJson(const QJsonObject &o)
{
    SiteDashboards list;
    list.overviewUid = optionalString(o, "SiteDashboards", "overviewUid"_L1);
    // A list without the "dashboards" key reads as empty, and is written back as an empty array.
    if (const auto entries = optionalArray(o, "SiteDashboards", "dashboards"_L1)) {
        for (const QJsonValue &entry : *entries) {
            // toObject() turns a non-object into an empty object, so without this check the error
            // would blame a missing uid instead of the list.
            if (!entry.isObject())
                typeError("SiteDashboards", "dashboards"_L1, "a list of objects");
            list.dashboards.append(siteDashboardFromJson(entry.toObject()));
        }
    }
    return list;
}

QJsonObject siteDashboardsToJson(const SiteDashboards &list)
{
    QJsonArray entries;
    for (const SiteDashboard &dashboard : list.dashboards)
        entries.append(siteDashboardToJson(dashboard));
    return {{u"overviewUid"_s, orNull(list.overviewUid)}, {u"dashboards"_s, entries}};
}

} // namespace korvo
