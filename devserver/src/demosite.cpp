/*
 * Answers what the demo sites serve: which sites a user's claims open, their alarm state, and
 * their dashboards with links and variable choices. The dashboards are JSON files built in as Qt
 * resources, read once on first use and kept for the life of the process. A fixed table names the
 * files and ties some of them to one site; the loaded list keeps the table's order, so both can be
 * walked by the same index. Site answers are built anew from the claims and time passed in.
 */
#include "demosite.h"

#include "demopeople.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <stdexcept>

namespace korvo::dev {
using namespace Qt::StringLiterals;

namespace {

struct DemoDashboardFile {
    QString name;
    QString onlyAt; // the one site serving it; empty: every demo site
};

// The order here is also the order in which dashboards are listed to clients. A new entry needs a
// resource of the same name, or loading throws.
const QList<DemoDashboardFile> &demoDashboardFiles()
{
    static const QList<DemoDashboardFile> files{
        {u"plant-overview"_s, {}},
        {u"filtration"_s, {}},
        {u"pumping"_s, {}},
        {u"water-quality"_s, {}},
        {u"wall-intake-treatment"_s, QLatin1String(northBasin)},
        {u"wall-distribution"_s, QLatin1String(northBasin)},
        {u"trend-wall"_s, QLatin1String(northBasin)},
    };
    return files;
}

QJsonObject loadDashboardFile(const QString &name)
{
    QFile file(u":/korvo-dev/site/"_s + name + u".json"_s);
    // A missing or malformed file is an error in the build, not in a request, hence logic_error
    // instead of an empty dashboard.
    if (!file.open(QIODevice::ReadOnly))
        throw std::logic_error("demo dashboard " + name.toStdString() + " is not built in");
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw std::logic_error("demo dashboard " + name.toStdString() + " is not a JSON object");
    return document.object();
}

QList<QJsonObject> loadDashboards()
{
    QList<QJsonObject> dashboards;
    // Files limited to one site are loaded too, and none may be skipped: demoDashboardsAt() pairs
    // entry i of the result with entry i of the table.
    for (const DemoDashboardFile &entry : demoDashboardFiles()) {
        dashboards.append(loadDashboardFile(entry.name));
    }
    return dashboards;
}

// "High-lift pumping station" -> "high-lift-pumping-station", as the service
// makes its URL slugs.
QString urlSlug(const QString &title)
{
    QString slug;
    // A run of other characters gives one dash, and none at the start: "Pumps & Tanks (2)" becomes
    // "pumps-tanks-2-" here.
    for (const QChar c : title.toLower()) {
        if (c.isLetterOrNumber())
            slug += c;
        else if (!slug.isEmpty() && !slug.endsWith(u'-'))
            slug += u'-';
    }
    // Drops the dash left by trailing punctuation, so the example ends as "pumps-tanks-2". A title
    // without letters or digits gives an empty slug.
    while (slug.endsWith(u'-'))
        slug.chop(1);
    return slug;
}

QString urlOf(const QJsonObject &dashboard)
{
    const QString uid = dashboard.value(u"uid"_s).toString();
    return u"/d/"_s + uid + u'/' + urlSlug(dashboard.value(u"title"_s).toString());
}

} // namespace

// Builds a wall of exactly panelCount panels for a positive count, provided the source wall has
// any; a count of zero or less gives an empty wall.
QJsonObject demoRepeatedWall(const QString &uid, int panelCount)
{
    // The intake wall's panels, copied below one another with new ids (the
    // copy's number in the thousands) and the copy's number in each title.
    const QJsonObject wall = loadDashboardFile(u"wall-intake-treatment"_s);
    const QJsonArray source = wall.value(u"panels"_s).toArray();
    // The lowest bottom edge of the source panels, which is how far each copy must move down to
    // clear the one above.
    int height = 0;
    for (const QJsonValue &entry : source) {
        const QJsonObject pos = entry.toObject().value(u"gridPos"_s).toObject();
        height = std::max(height, pos.value(u"y"_s).toInt() + pos.value(u"h"_s).toInt());
    }
    QJsonArray panels;
    // The check for an empty source keeps this from looping forever. With 10 source panels and a
    // count of 25, copies 0 and 1 are whole and copy 2 stops after 5.
    for (int copy = 0; panels.size() < panelCount && !source.isEmpty(); ++copy) {
        for (const QJsonValue &entry : source) {
            if (panels.size() >= panelCount)
                break;
            QJsonObject panel = entry.toObject();
            QJsonObject pos = panel.value(u"gridPos"_s).toObject();
            // With a height of 20, a panel at y 4 lands at 44 in copy 2.
            pos.insert(u"y"_s, pos.value(u"y"_s).toInt() + copy * height);
            panel.insert(u"gridPos"_s, pos);
            // Panel 7 becomes 2007 in copy 2. Ids stay distinct as long as those in the source are
            // distinct and between 0 and 999.
            panel.insert(u"id"_s, panel.value(u"id"_s).toInt() + copy * 1000);
            panel.insert(u"title"_s, u"%1 (%2)"_s.arg(panel.value(u"title"_s).toString()).arg(copy + 1));
            panels.append(panel);
        }
    }
    // Everything but the uid, title and panels is kept from the source wall, its variables and
    // time settings included if it has them.
    QJsonObject dashboard = wall;
    dashboard.insert(u"uid"_s, uid);
    dashboard.insert(u"title"_s, u"Large wall, %1 panels"_s.arg(panelCount));
    dashboard.insert(u"panels"_s, panels);
    return dashboard;
}

// Leaves out the demo plant, which isDemoSite() and demoSitesOf() each add for themselves.
QStringList demoSiteSlugs()
{
    return {QLatin1String(northBasin), QLatin1String(southWorks)};
}

bool isDemoSite(const QString &slug)
{
    return demoSiteSlugs().contains(slug) || slug == QLatin1String(demoPlant);
}

QString demoSiteName(const QString &slug)
{
    if (slug == QLatin1String(northBasin))
        return u"North Basin Water Works"_s;
    if (slug == QLatin1String(southWorks))
        return u"South Works Treatment Plant"_s;
    if (slug == QLatin1String(demoPlant))
        return u"Fernlo Demo Plant"_s;
    // An unknown slug serves as its own name.
    return slug;
}

namespace {

QStringList demoSitesOf(const QJsonObject &claims)
{
    // Only a JSON true counts; a missing claim or the text "true" does not.
    const bool staff = claims.value(u"fl_super_admin"_s) == QJsonValue(true);
    const QJsonObject roles = claims.value(u"fl_roles"_s).toObject();
    QStringList slugs;
    for (const QString &slug : demoSiteSlugs()) {
        // Having the slug as a key is enough; which role it holds makes no difference here.
        if (staff || roles.contains(slug))
            slugs.append(slug);
    }
    // The maker's demo plant, where staff run the simulated faults.
    if (staff)
        slugs.append(QLatin1String(demoPlant));
    return slugs;
}

} // namespace

QJsonObject demoClients(const QJsonObject &claims)
{
    QJsonArray clients;
    for (const QString &slug : demoSitesOf(claims))
        clients.append(QJsonObject{{u"slug"_s, slug}, {u"name"_s, demoSiteName(slug)}});
    return {{u"clients"_s, clients}};
}

QJsonObject demoFleet(const QJsonObject &claims, const QDateTime &now)
{
    // North basin has two alarms standing; south works cleared its last one
    // three hours ago.
    QJsonArray sites;
    for (const QString &slug : demoSitesOf(claims)) {
        const bool north = slug == QLatin1String(northBasin);
        // Seconds since the epoch, counted back from the caller's now: 26 hours for north-basin
        // and 3 for any other site, the demo plant included.
        const qint64 resolvedAt = now.toSecsSinceEpoch() - (north ? 26 * 3600 : 3 * 3600);
        sites.append(QJsonObject{{u"clientId"_s, slug},
                                 {u"activeAlarms"_s, north ? 2 : 0},
                                 {u"lastResolvedAt"_s, static_cast<double>(resolvedAt)}});
    }
    return {{u"sites"_s, sites}};
}

const QList<QJsonObject> &demoDashboards()
{
    // Loaded on the first call. If loading throws, the static stays unset and the next call tries
    // again.
    static const QList<QJsonObject> dashboards = loadDashboards();
    return dashboards;
}

// Searches the dashboards of all sites; demoDashboardAt() is the lookup that respects a site's
// limits.
std::optional<QJsonObject> demoDashboard(const QString &uid)
{
    for (const QJsonObject &dashboard : demoDashboards()) {
        if (dashboard.value(u"uid"_s).toString() == uid)
            return dashboard;
    }
    return std::nullopt;
}

QList<QJsonObject> demoDashboardsAt(const QString &slug)
{
    // demoDashboards() holds the files in the table's order.
    const QList<DemoDashboardFile> &files = demoDashboardFiles();
    const QList<QJsonObject> &all = demoDashboards();
    QList<QJsonObject> served;
    for (qsizetype i = 0; i < all.size(); ++i) {
        // At north-basin all seven pass; at any other slug, even an unknown one, the four without
        // a site do.
        if (files[i].onlyAt.isEmpty() || files[i].onlyAt == slug)
            served.append(all[i]);
    }
    return served;
}

// A dashboard that exists but belongs to another site gives nullopt, just like an unknown uid.
std::optional<QJsonObject> demoDashboardAt(const QString &slug, const QString &uid)
{
    for (const QJsonObject &dashboard : demoDashboardsAt(slug)) {
        if (dashboard.value(u"uid"_s).toString() == uid)
            return dashboard;
    }
    return std::nullopt;
}

QJsonObject demoDashboardAnswer(const QJsonObject &dashboard, const QString &slug)
{
    // The slug in here is made from the title, while the site's slug goes out as the folder title.
    // A dashboard without a version leaves that key out, since QJsonObject drops undefined values.
    const QJsonObject meta{
        {u"type"_s, u"db"_s},
        {u"slug"_s, urlSlug(dashboard.value(u"title"_s).toString())},
        {u"url"_s, urlOf(dashboard)},
        {u"folderTitle"_s, slug},
        {u"canSave"_s, false},
        {u"canEdit"_s, false},
        {u"canStar"_s, false},
        {u"provisioned"_s, true},
        {u"version"_s, dashboard.value(u"version"_s)},
    };
    return {{u"dashboard"_s, dashboard}, {u"meta"_s, meta}};
}

// Finds the choices by the exact text of a variable's query, so a change in spacing or case finds
// nothing. The first match in table order wins. A known query without options gives an empty list,
// an unknown one nullopt.
std::optional<QStringList> demoVariableChoices(const QString &sql)
{
    for (const QJsonObject &dashboard : demoDashboards()) {
        const QJsonArray variables = dashboard.value(u"templating"_s).toObject().value(u"list"_s).toArray();
        for (const QJsonValue &entry : variables) {
            const QJsonObject variable = entry.toObject();
            if (variable.value(u"type"_s).toString() != u"query"_s || variable.value(u"query"_s).toString() != sql)
                continue;
            QStringList choices;
            for (const QJsonValue &option : variable.value(u"options"_s).toArray())
                choices.append(option.toObject().value(u"value"_s).toString());
            return choices;
        }
    }
    return std::nullopt;
}

QJsonObject demoDashboardList(const QString &slug)
{
    QJsonArray entries;
    for (const QJsonObject &dashboard : demoDashboardsAt(slug)) {
        const QString uid = dashboard.value(u"uid"_s).toString();
        // The title is passed on as stored, while the link is worked out from uid and title.
        entries.append(QJsonObject{{u"uid"_s, uid},
                                   {u"title"_s, dashboard.value(u"title"_s)},
                                   {u"url"_s, urlOf(dashboard)},
                                   {u"isOverview"_s, uid == QLatin1String(demoOverviewUid)}});
    }
    return {{u"overviewUid"_s, QLatin1String(demoOverviewUid)}, {u"dashboards"_s, entries}};
}

} // namespace korvo::dev
