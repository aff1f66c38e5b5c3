/*
 * Assembles one FieldReport from the collectors. captureReport notes the start time, awaits the
 * app collector, which is the one step that may suspend, and then runs the others in a row. A
 * collector that throws is replaced by its fallback and leaves a note, and the notes join the log
 * tail last, when no collector can add another. The small parsers for locations and version texts
 * and the mapping of panel traces are pure functions that the collectors share.
 */
#include "features/field_report/state/reportcapture.h"

#include "core/errors/reporterror.h"
#include "core/kernel/clockprovider.h"
#include "features/field_report/state/redaction.h"
#include "features/field_report/state/reportcollectors.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace korvo {

using namespace Qt::StringLiterals;

const Provider<ReportCodePushLookup> reportCodePushLookupProvider(u"reportCodePushLookupProvider"_s, [](Ref &) {
    return ReportCodePushLookup([] { return Future<std::optional<ReportCodePush>>::ready(std::nullopt); });
});

QString newReportId()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char *>(words), sizeof(words));
    // The high half of byte 6 becomes 4, the version, and the top two bits of byte 8 become 10,
    // the variant: 0xAB turns into 0x4B and 0xFF into 0xBF. The other 122 bits stay random.
    bytes[6] = char((quint8(bytes[6]) & 0x0F) | 0x40);
    bytes[8] = char((quint8(bytes[8]) & 0x3F) | 0x80);
    const QString hex = QString::fromLatin1(bytes.toHex());
    return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-' + hex.mid(20, 12);
}

namespace {

QStringList pathSegments(const QString &location)
{
    // The query and fragment are left out and empty parts skipped: "/dashboards/d/abc/?from=1"
    // gives "dashboards", "d" and "abc".
    return QUrl(location).path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
}

} // namespace

std::optional<QString> routeTab(const QString &location)
{
    const QStringList segments = pathSegments(location);
    if (segments.isEmpty())
        return u"overview"_s;
    static const QStringList tabs = {u"dashboards"_s, u"alerts"_s, u"team"_s, u"settings"_s};
    if (tabs.contains(segments.first()))
        return segments.first();
    return std::nullopt;
}

std::optional<QString> dashboardUidOfLocation(const QString &location)
{
    const QStringList segments = pathSegments(location);
    // The size test comes first because it guards the indexing. Segments after the uid are
    // ignored.
    if (segments.size() >= 3 && segments[0] == u"dashboards"_s && segments[1] == u"d"_s)
        return segments[2];
    return std::nullopt;
}

std::pair<QString, QString> splitVersionText(const QString &text)
{
    // The version may hold no white space, so "1.4.2 beta" does not match and comes back whole
    // with an empty build. An empty text does not match either.
    static const QRegularExpression pattern(uR"(^(\S+)(?:\s+\((.*)\))?$)"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {text, QString()};
    return {match.captured(1), match.captured(2)};
}

ReportPanel toReportPanel(const PanelTrace &trace, const QDateTime &capturedAt, bool onScreen)
{
    ReportPanel panel;
    panel.panelId = trace.panelId;
    panel.title = trace.title;
    panel.type = trace.type;
    panel.onScreen = onScreen;
    panel.state = trace.state;
    panel.error = trace.error;
    panel.fromMs = trace.fromMs;
    panel.toMs = trace.toMs;
    panel.intervalMs = trace.intervalMs;
    panel.seriesCount = trace.seriesCount;
    panel.pointCount = trace.pointCount;
    panel.lastValue = trace.lastValue;
    panel.minValue = trace.minValue;
    panel.maxValue = trace.maxValue;
    panel.lastText = trace.lastText;
    panel.minText = trace.minText;
    panel.maxText = trace.maxText;
    panel.unit = trace.unit;
    panel.thresholdState = trace.thresholdState;
    panel.servedFromCache = trace.servedFromCache;
    // Only an answer from the cache with a known fetch time has an age, in whole seconds rounded
    // down: fetched 90,500 ms before the capture gives 90.
    if (trace.servedFromCache && trace.fetchedAt)
        panel.cacheAgeSeconds = trace.fetchedAt->msecsTo(capturedAt) / 1000;
    panel.queryMs = trace.queryMs;
    return panel;
}

namespace {

// Runs one collector; a failure leaves `fallback` and adds its note.
template<typename T, typename F>
T guarded(const QString &name, F collect, T fallback, QStringList &notes)
{
    // T comes from `fallback`, and the collector's result converts to it. The error must be
    // described inside the handler, the only place where the current exception is available.
    try {
        return collect();
    } catch (...) {
        notes.append(name + u" collector failed: "_s + describeError(std::current_exception()));
        return fallback;
    }
}

QCoro::Task<FieldReport> captureReport(Ref ref, ReportMedia media, std::optional<QByteArray> screenshot,
                                       std::optional<qint64> suspectPanelId)
{
    const TimeServices time = ref.read(clockProvider);
    // Taken before the wait below: capturedAt, the page's fallback window and the panels' cache
    // ages refer to this moment, while the session's data age refers to the later `now`.
    const QDateTime start = time.clock->nowUtc();
    QStringList notes;

    // Awaited here because guarded runs its collector synchronously. The fallback is overwritten
    // only by a finished result, so a throw cannot leave a half-filled part.
    ReportApp app = appFallback();
    try {
        const ReportApp collected = co_await collectApp(ref, time, media);
        app = collected;
    } catch (...) {
        notes.append(u"app collector failed: "_s + describeError(std::current_exception()));
    }

    // One after another without waiting: the parts below describe one moment.
    const QDateTime now = time.clock->nowUtc();
    const ReportSession session =
        guarded(u"session"_s, [&] { return collectSession(ref, now); }, sessionFallback(), notes);
    const ReportPage page =
        guarded(u"page"_s, [&] { return collectPage(ref, start, suspectPanelId); }, pageFallback(start), notes);
    const QList<TrailEntry> trail = guarded(u"trail"_s, [&] { return collectTrail(ref); }, QList<TrailEntry>(), notes);
    const QList<RecentFailure> failures =
        guarded(u"recentFailures"_s, [&] { return collectRecentFailures(ref); }, QList<RecentFailure>(), notes);
    const QStringList logTail = guarded(u"logTail"_s, [&] { return collectLogTail(ref); }, QStringList(), notes);

    // Exactly 1,500,000 bytes still pass. A larger picture is dropped whole and the report goes on
    // without it.
    if (screenshot && screenshot->size() > ReportCapture::screenshotLimit) {
        notes.append(u"screenshot dropped: %1 bytes exceeds the %2 byte contract limit"_s.arg(screenshot->size())
                         .arg(ReportCapture::screenshotLimit));
        screenshot.reset();
    }

    FieldReport report;
    report.reportId = newReportId();
    report.category = ReportCategory::other;
    report.capturedAt = start.toUTC();
    // Must run before the notes are copied below, or a failure here would leave no trace in the
    // report.
    report.slug = guarded(u"slug"_s, [&] { return collectSlug(ref); }, std::optional<QString>(), notes);
    report.app = app;
    report.session = session;
    report.page = page;
    report.trail = trail;
    report.recentFailures = failures;
    // The notes come on top of the collector's 120 lines and push none of them out.
    report.logTail = logTail;
    // A note may quote an error text, and error texts carry addresses and
    // tokens as readily as log lines do.
    for (const QString &note : std::as_const(notes))
        report.logTail.append(redactLogLine(u"[capture] "_s + note));
    report.screenshotPng = screenshot;
    co_return report;
}

} // namespace

ReportCapture::ReportCapture(Ref ref)
    : m_ref(std::move(ref))
{
}

QCoro::Task<FieldReport> ReportCapture::capture(ReportMedia media, std::optional<QByteArray> screenshot,
                                                std::optional<qint64> suspectPanelId) const
{
    // Not a coroutine itself: captureReport holds its own copy of the ref, so the task does not
    // use this object after the call.
    return captureReport(m_ref, media, std::move(screenshot), suspectPanelId);
}

const Provider<std::shared_ptr<ReportCapture>> reportCaptureProvider(
    u"reportCaptureProvider"_s, [](Ref &ref) { return std::make_shared<ReportCapture>(ref); }, KeepAlive);

} // namespace korvo
