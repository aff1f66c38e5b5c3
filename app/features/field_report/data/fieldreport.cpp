/*
 * Converts a field report and its parts to JSON and back. FieldReport::toJson() writes its own
 * keys and embeds the finished JSON of app, session, page and the lists, while fromJson() walks
 * the same tree and fills absent fields with defaults or none. Enums pass through wireName() on
 * the way out and are found again by comparing against the same function. Writer and reader are
 * matched by hand, so a new field needs its key in both.
 */
#include "features/field_report/data/fieldreport.h"

#include "features/field_report/data/reportjson.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace korvo {

namespace rj = reportjson;

namespace {

// Calls toJson() on each item and joins the results. The items are already complete JSON, so the
// caller embeds the result with raw() and not as text, which would quote it.
template<typename T>
QByteArray objectArray(const QList<T> &items)
{
    QByteArrayList out;
    out.reserve(items.size());
    for (const T &item : items)
        out.append(item.toJson());
    return rj::array(out);
}

// Reads an array item by item through T::fromJson() and skips entries that are not objects:
// [{...}, 5, null] gives one item. The result can be shorter than the source, so positions in the
// two need not match.
template<typename T>
QList<T> objectList(const QJsonValue &value)
{
    QList<T> out;
    // toArray() gives an empty array for a missing key or another type, so those end as an empty
    // list.
    const QJsonArray list = value.toArray();
    for (const QJsonValue &item : list) {
        if (item.isObject())
            out.append(T::fromJson(item.toObject()));
    }
    return out;
}

} // namespace

// The last enumerator leaves the switch for the shared return, so a value outside the enum still
// gets a text. With no default branch, a compiler that checks switches can point out a newly added
// enumerator.
QString wireName(ReportCategory category)
{
    switch (category) {
    case ReportCategory::wrongReading: return u"wrong_reading"_s;
    case ReportCategory::wontLoad: return u"wont_load"_s;
    case ReportCategory::other: break;
    }
    return u"other"_s;
}

// Wording for people. Reading a category compares wireName() and not this text, so a changed label
// does not affect stored reports.
QString label(ReportCategory category)
{
    switch (category) {
    case ReportCategory::wrongReading: return u"Wrong reading"_s;
    case ReportCategory::wontLoad: return u"Won't load"_s;
    case ReportCategory::other: break;
    }
    return u"Other"_s;
}

// Tries each category and compares its wire name exactly, including case: "wont_load" matches,
// "Wont_Load" falls through to other. The list is written by hand, so an enumerator missing from
// it would be written correctly but read back as other.
ReportCategory reportCategoryFromWire(const std::optional<QString> &text)
{
    for (const ReportCategory c : {ReportCategory::wrongReading, ReportCategory::wontLoad, ReportCategory::other}) {
        if (text && *text == wireName(c))
            return c;
    }
    return ReportCategory::other;
}

// These texts are what reportPanelStateFromWire() compares against, so changing one makes payloads
// stored with the old text read as loading.
QString wireName(ReportPanelState state)
{
    switch (state) {
    case ReportPanelState::ok: return u"ok"_s;
    case ReportPanelState::error: return u"error"_s;
    case ReportPanelState::loading: return u"loading"_s;
    case ReportPanelState::nodata: break;
    }
    return u"nodata"_s;
}

ReportPanelState reportPanelStateFromWire(const std::optional<QString> &text)
{
    for (const ReportPanelState s :
         {ReportPanelState::ok, ReportPanelState::error, ReportPanelState::loading, ReportPanelState::nodata}) {
        if (text && *text == wireName(s))
            return s;
    }
    // The same value a ReportPanel starts with, so a panel without a state reads like a fresh one.
    // The writer's fallback is different: it ends in "nodata".
    return ReportPanelState::loading;
}

QString wireName(ReportThresholdState state)
{
    switch (state) {
    case ReportThresholdState::ok: return u"ok"_s;
    case ReportThresholdState::warning: return u"warning"_s;
    case ReportThresholdState::critical: break;
    }
    return u"critical"_s;
}

// Unlike the two readers above, this one has no fallback value: an unknown text must not turn into
// a threshold level that nobody measured. The panel's field is optional to hold that case.
std::optional<ReportThresholdState> reportThresholdStateFromWire(const std::optional<QString> &text)
{
    for (const ReportThresholdState s :
         {ReportThresholdState::ok, ReportThresholdState::warning, ReportThresholdState::critical}) {
        if (text && *text == wireName(s))
            return s;
    }
    return std::nullopt;
}

// The order of the calls is the order of the keys in the text. Each key must be spelled as in
// fromJson(), since a mismatch would not fail but silently read back as a default.
QByteArray ReportApp::toJson() const
{
    return rj::ObjectWriter()
        .text(u"version", version)
        .text(u"build", build)
        .text(u"flavor", flavor)
        .text(u"platform", platform)
        .integer(u"shorebirdPatch", shorebirdPatch)
        .text(u"shorebirdTrack", shorebirdTrack)
        .text(u"deviceId", deviceId)
        .text(u"locale", locale)
        .integer(u"timeZoneOffsetMinutes", timeZoneOffsetMinutes)
        .text(u"appearance", appearance)
        .flag(u"wallMount", wallMount)
        .flag(u"reduceMotion", reduceMotion)
        .real(u"screenWidth", screenWidth)
        .real(u"screenHeight", screenHeight)
        .real(u"devicePixelRatio", devicePixelRatio)
        .real(u"textScale", textScale)
        .integer(u"uptimeSeconds", uptimeSeconds)
        .text();
}

ReportApp ReportApp::fromJson(const QJsonObject &o)
{
    ReportApp a;
    a.version = rj::textOrEmpty(o.value(u"version"));
    a.build = rj::textOrEmpty(o.value(u"build"));
    a.flavor = rj::textOrEmpty(o.value(u"flavor"));
    a.platform = rj::textOrEmpty(o.value(u"platform"));
    // Stays optional, so a report without a patch number remains distinct from one with patch 0.
    a.shorebirdPatch = rj::integer(o.value(u"shorebirdPatch"));
    a.shorebirdTrack = rj::textOrNull(o.value(u"shorebirdTrack"));
    a.deviceId = rj::textOrEmpty(o.value(u"deviceId"));
    a.locale = rj::textOrEmpty(o.value(u"locale"));
    a.timeZoneOffsetMinutes = rj::integer(o.value(u"timeZoneOffsetMinutes")).value_or(0);
    a.appearance = rj::textOrEmpty(o.value(u"appearance"));
    a.wallMount = rj::flag(o.value(u"wallMount"));
    a.reduceMotion = rj::flag(o.value(u"reduceMotion"));
    a.screenWidth = rj::real(o.value(u"screenWidth")).value_or(0);
    a.screenHeight = rj::real(o.value(u"screenHeight")).value_or(0);
    // Ratio and text scale fall back to 1, the neutral factor and the member default. A fallback
    // of 0 would turn any size multiplied by them into nothing.
    a.devicePixelRatio = rj::real(o.value(u"devicePixelRatio")).value_or(1);
    a.textScale = rj::real(o.value(u"textScale")).value_or(1);
    a.uptimeSeconds = rj::integer(o.value(u"uptimeSeconds")).value_or(0);
    return a;
}

QByteArray ReportSession::toJson() const
{
    return rj::ObjectWriter()
        .text(u"role", role)
        .flag(u"superAdmin", superAdmin)
        .raw(u"entitledSites", rj::textArray(entitledSites))
        .text(u"siteName", siteName)
        .text(u"connection", connection)
        .integer(u"dataAgeSeconds", dataAgeSeconds)
        .text(u"pushRegistration", pushRegistration)
        .text(u"notificationPermission", notificationPermission)
        .text();
}

// Optional fields keep their absence, while the plain strings become empty, so for those a missing
// key and an empty text look the same after reading.
ReportSession ReportSession::fromJson(const QJsonObject &o)
{
    ReportSession s;
    s.role = rj::textOrNull(o.value(u"role"));
    s.superAdmin = rj::flag(o.value(u"superAdmin"));
    s.entitledSites = rj::texts(o.value(u"entitledSites"));
    s.siteName = rj::textOrNull(o.value(u"siteName"));
    s.connection = rj::textOrEmpty(o.value(u"connection"));
    // No fallback to 0 here, because an age of 0 seconds would claim that the data was fresh.
    s.dataAgeSeconds = rj::integer(o.value(u"dataAgeSeconds"));
    s.pushRegistration = rj::textOrEmpty(o.value(u"pushRegistration"));
    s.notificationPermission = rj::textOrEmpty(o.value(u"notificationPermission"));
    return s;
}

// Written in three steps on one writer, so the key order runs on unbroken from "panelId" to
// "queryMs".
QByteArray ReportPanel::toJson() const
{
    rj::ObjectWriter out;
    out.integer(u"panelId", panelId)
        .text(u"title", title)
        .text(u"type", type)
        .flag(u"onScreen", onScreen)
        .text(u"state", wireName(state))
        .text(u"error", error)
        .integer(u"fromMs", fromMs)
        .integer(u"toMs", toMs)
        .integer(u"intervalMs", intervalMs)
        .integer(u"seriesCount", seriesCount)
        .integer(u"pointCount", pointCount)
        .real(u"lastValue", lastValue)
        .real(u"minValue", minValue)
        .real(u"maxValue", maxValue)
        .text(u"lastText", lastText)
        .text(u"minText", minText)
        .text(u"maxText", maxText)
        .text(u"unit", unit);
    // The optional state has to become optional text before it is written. Both branches need a
    // common type, hence the explicit wrapping of the name.
    out.text(u"thresholdState", thresholdState ? std::optional<QString>(wireName(*thresholdState)) : std::nullopt);
    return out.flag(u"servedFromCache", servedFromCache)
        .integer(u"cacheAgeSeconds", cacheAgeSeconds)
        .integer(u"queryMs", queryMs)
        .text();
}

ReportPanel ReportPanel::fromJson(const QJsonObject &o)
{
    ReportPanel p;
    p.panelId = rj::integer(o.value(u"panelId")).value_or(0);
    p.title = rj::textOrEmpty(o.value(u"title"));
    p.type = rj::textOrEmpty(o.value(u"type"));
    p.onScreen = rj::flag(o.value(u"onScreen"));
    p.state = reportPanelStateFromWire(rj::textOrNull(o.value(u"state")));
    p.error = rj::textOrNull(o.value(u"error"));
    p.fromMs = rj::integer(o.value(u"fromMs")).value_or(0);
    p.toMs = rj::integer(o.value(u"toMs")).value_or(0);
    p.intervalMs = rj::integer(o.value(u"intervalMs")).value_or(0);
    p.seriesCount = rj::integer(o.value(u"seriesCount")).value_or(0);
    p.pointCount = rj::integer(o.value(u"pointCount")).value_or(0);
    // The readings stay optional, as 0 is a valid measurement and must not stand for a missing
    // one. Ids, times and counts above do fall back to 0.
    p.lastValue = rj::real(o.value(u"lastValue"));
    p.minValue = rj::real(o.value(u"minValue"));
    p.maxValue = rj::real(o.value(u"maxValue"));
    p.lastText = rj::textOrNull(o.value(u"lastText"));
    p.minText = rj::textOrNull(o.value(u"minText"));
    p.maxText = rj::textOrNull(o.value(u"maxText"));
    p.unit = rj::textOrNull(o.value(u"unit"));
    // Absence passes through both calls: no key gives no text, and no text gives no threshold
    // state.
    p.thresholdState = reportThresholdStateFromWire(rj::textOrNull(o.value(u"thresholdState")));
    p.servedFromCache = rj::flag(o.value(u"servedFromCache"));
    p.cacheAgeSeconds = rj::integer(o.value(u"cacheAgeSeconds"));
    p.queryMs = rj::integer(o.value(u"queryMs"));
    return p;
}

// Variables and panels arrive as finished JSON, so they go in through raw(); the other fields are
// written as plain values.
QByteArray ReportPage::toJson() const
{
    return rj::ObjectWriter()
        .text(u"route", route)
        .text(u"tab", tab)
        .integer(u"secondsOnPage", secondsOnPage)
        .text(u"dashboardUid", dashboardUid)
        .text(u"dashboardTitle", dashboardTitle)
        .integer(u"dashboardVersion", dashboardVersion)
        .integer(u"fromMs", fromMs)
        .integer(u"toMs", toMs)
        .raw(u"variables", rj::textObject(variables))
        .integer(u"suspectPanelId", suspectPanelId)
        .raw(u"panels", objectArray(panels))
        .text();
}

ReportPage ReportPage::fromJson(const QJsonObject &o)
{
    ReportPage p;
    p.route = rj::textOrEmpty(o.value(u"route"));
    p.tab = rj::textOrNull(o.value(u"tab"));
    p.secondsOnPage = rj::integer(o.value(u"secondsOnPage")).value_or(0);
    p.dashboardUid = rj::textOrNull(o.value(u"dashboardUid"));
    p.dashboardTitle = rj::textOrNull(o.value(u"dashboardTitle"));
    p.dashboardVersion = rj::integer(o.value(u"dashboardVersion"));
    p.fromMs = rj::integer(o.value(u"fromMs")).value_or(0);
    p.toMs = rj::integer(o.value(u"toMs")).value_or(0);
    // The map sorts by key, so the order the variables had in the source is not kept.
    p.variables = rj::textObject(o.value(u"variables"));
    // Kept as none when absent. A panel without an id reads as panel 0, and a suspect that fell
    // back to 0 would seem to point at it.
    p.suspectPanelId = rj::integer(o.value(u"suspectPanelId"));
    p.panels = objectList<ReportPanel>(o.value(u"panels"));
    return p;
}

// Builds the whole report by letting each part write itself. The flag affects only the last key,
// so the form for the outbox and the full form differ in the picture alone.
QByteArray FieldReport::toJson(bool includeScreenshot) const
{
    rj::ObjectWriter out;
    out.text(u"reportId", reportId)
        .text(u"category", wireName(category))
        .text(u"message", message)
        .text(u"capturedAt", rj::isoUtc(capturedAt, capturedAtMicros))
        .text(u"slug", slug)
        .raw(u"app", app.toJson())
        .raw(u"session", session.toJson())
        .raw(u"page", page.toJson())
        .raw(u"trail", objectArray(trail))
        .raw(u"recentFailures", objectArray(recentFailures))
        .raw(u"logTail", rj::textArray(logTail));
    // Base64 consists of letters, digits, "+", "/" and "=", none of which JSON has to escape, so
    // putting quotes around it is enough. The text is about a third longer than the picture: 3
    // bytes become 4 characters.
    if (includeScreenshot && screenshotPng)
        out.raw(u"screenshotPng", '"' + screenshotPng->toBase64() + '"');
    else
        out.null(u"screenshotPng");
    return out.text();
}

FieldReport FieldReport::fromJson(const QJsonObject &o)
{
    FieldReport r;
    r.reportId = rj::textOrEmpty(o.value(u"reportId"));
    r.category = reportCategoryFromWire(rj::textOrNull(o.value(u"category")));
    r.message = rj::textOrEmpty(o.value(u"message"));
    // One time is split over two fields, because QDateTime holds whole milliseconds: a fraction of
    // .123456 seconds is 123 ms in capturedAt and 456 in capturedAtMicros. Both must be carried
    // together for toJson() to write the same time again.
    const rj::IsoTime captured = rj::isoOrEpoch(o.value(u"capturedAt"));
    r.capturedAt = captured.utc;
    r.capturedAtMicros = captured.extraMicros;
    r.slug = rj::textOrNull(o.value(u"slug"));
    // toObject() gives an empty object when the part is missing or of another type, so that part
    // reads as its defaults and the rest of the report survives.
    r.app = ReportApp::fromJson(o.value(u"app").toObject());
    r.session = ReportSession::fromJson(o.value(u"session").toObject());
    r.page = ReportPage::fromJson(o.value(u"page").toObject());
    r.trail = objectList<TrailEntry>(o.value(u"trail"));
    r.recentFailures = objectList<RecentFailure>(o.value(u"recentFailures"));
    r.logTail = rj::texts(o.value(u"logTail"));
    r.screenshotPng = rj::base64Bytes(o.value(u"screenshotPng"));
    return r;
}

// Works on a copy and replaces only category and message; the captured state, the report id and
// any picture stay as they were.
FieldReport FieldReport::withUserInput(ReportCategory newCategory, QString newMessage) const
{
    FieldReport copy = *this;
    copy.category = newCategory;
    copy.message = std::move(newMessage);
    return copy;
}

// Replaces the picture outright, so passing none removes one that was there.
FieldReport FieldReport::withScreenshot(std::optional<QByteArray> bytes) const
{
    FieldReport copy = *this;
    copy.screenshotPng = std::move(bytes);
    return copy;
}

} // namespace korvo
