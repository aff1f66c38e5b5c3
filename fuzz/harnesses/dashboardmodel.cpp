// Site dashboards and dashboard lists, as the dashboard service and the
// offline cache hand them over.
#include "harness.h"

#include "core/json/jsontext.h"
#include "core/json/modelreaderror.h"
#include "data/sitedata/model/dashboard.h"
#include "data/sitedata/model/sitedashboardsjson.h"

#include <QJsonDocument>

namespace korvo::fuzz {

int dashboardModel(const uint8_t *data, size_t size)
{
    const QJsonObject object = QJsonDocument::fromJson(bytes(data, size)).object();
    try {
        const Dashboard dashboard = Dashboard::fromJson(object);
        const QByteArray text = compactJsonText(dashboard.toJson());
        const Dashboard reread = Dashboard::fromJson(QJsonDocument::fromJson(text).object());
        // A refused element keeps its JSON as Qt read it, and Qt keeps a raw
        // U+FEFF that opens a string in its own storage while every read of
        // that string leaves it out: such values compare unequal though
        // nothing tells them apart. What the dashboard writes then tells.
        require(reread == dashboard || compactJsonText(reread.toJson()) == text, "a written dashboard reads back equal");
    } catch (const ModelReadError &) {
    }
    try {
        const SiteDashboards list = siteDashboardsFromJson(object);
        require(siteDashboardsFromJson(siteDashboardsToJson(list)) == list, "a written list reads back equal");
    } catch (const ModelReadError &) {
    }
    return 0;
}

} // namespace korvo::fuzz
