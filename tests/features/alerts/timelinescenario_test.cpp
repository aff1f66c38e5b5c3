// The timeline across the pieces it meets: the history as the backend's
// peer answers it (one malformed element among them), the standing alerts,
// then the app left on past a window slide, the range widened, and the
// history read failing while what stands still shows.
#include "features/alerts/state/alerttimeline.h"
#include "features/alerts/state/timelinerows.h"

#include "clock/pinnedzone.h"
#include "clock/virtualclock.h"
#include "core/network/httpclient.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "http/taskfailure.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

ScriptedResponse answer(const QByteArray &body, int status = 200)
{
    ScriptedResponse response;
    response.status = status;
    response.body = body;
    return response;
}

// The rows as one line of text: "label title" for events, else the row's text.
std::string shapeOf(const TimelineBody &body)
{
    QStringList shape;
    for (const TimelineRow &row : body.rows) {
        switch (row.kind) {
        case TimelineRowKind::day:
            shape.append(row.text);
            break;
        case TimelineRowKind::end:
            shape.append(row.text);
            break;
        case TimelineRowKind::event:
            shape.append(row.kindLabel + u' ' + row.title);
            break;
        }
    }
    return shape.join(u" | "_s).toStdString();
}

std::string joined(const QStringList &parts)
{
    return parts.join(u" | "_s).toStdString();
}

class TimelineScenario : public ::testing::Test {
protected:
    TimelineScenario()
    {
        EXPECT_TRUE(server.listen());
        client = HttpClient::create(server.baseUrl().toString(), {2000, 2000, 2000}, {}, *clock);
    }

    QList<AlertTimelineEvent> read(const QDateTime &now, std::chrono::seconds window)
    {
        TolvanAlertHistorySource source(client, 10);
        return runTask(source.history(u"north-basin"_s, now.addSecs(-window.count()), now));
    }

    PinnedZone zone;
    // Wednesday 4 March 2026, 14:00 local.
    const QDateTime start = QDateTime(QDate(2026, 3, 4), QTime(13, 0), Qt::UTC);
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(start);
    FakeHttpServer server;
    std::shared_ptr<HttpClient> client;
};

} // namespace

TEST_F(TimelineScenario, HistoryAndStandingAlertsThroughASlideAndAWiderRange)
{
    const qint64 t = start.toSecsSinceEpoch();
    // One element has a kind the app does not know: it alone is dropped.
    server.on("GET", u"/me/alerts/history"_s, [t](const RecordedRequest &) {
        return answer(QStringLiteral(R"({"events":[
            {"kind":"fired","at":%1,"alertId":"41","name":"Pump P2 trip","severity":"warning"},
            {"kind":"resolved","at":%2,"alertId":"41","name":"Pump P2 trip","actor":"ana.ruiz@plant.example"},
            {"kind":"escalated","at":%3,"alertId":"42"},
            {"kind":"acknowledged","at":%4,"alertId":"42","actor":"Ana Ruiz"}
        ],"nextCursor":null})")
                          .arg(t - 5 * 3600)
                          .arg(t - 5 * 3600 + 90 * 60)
                          .arg(t - 1800)
                          .arg(t - 1800 - 90)
                          .toUtf8());
    });

    Alert chlorine;
    chlorine.fingerprint = u"42"_s;
    chlorine.alertname = u"Chlorine residual low"_s;
    chlorine.severity = AlertSeverity::critical;
    chlorine.startsAt = start.addSecs(-3 * 3600);
    chlorine.acknowledged = true;
    chlorine.ackAt = start.addSecs(-1800);
    chlorine.ackBy = u"ana.ruiz@plant.example"_s;
    const QList<Alert> standing{chlorine};
    const QDateTime lastResolved = start.addSecs(-5 * 3600 + 90 * 60);

    const AlertHistoryPreset day = timelinePreset(u"24h"_s);
    QList<AlertTimelineEvent> history = read(start, std::chrono::seconds(day.durationS));
    ASSERT_EQ(history.size(), 3);
    auto events = buildAlertTimeline(standing, history, lastResolved, u"me@plant.example"_s, start,
                                     std::chrono::seconds(day.durationS));
    TimelineBody body = timelineBody(events, day, start);
    EXPECT_EQ(shapeOf(body), joined({u"ACKNOWLEDGED Chlorine residual low"_s,
                                          u"FIRED · CRITICAL Chlorine residual low"_s, u"RESOLVED Pump P2 trip"_s,
                                          u"FIRED · WARNING Pump P2 trip"_s, u"YESTERDAY · TUE MAR 3"_s,
                                          u"Start of range · 24h ago"_s}));
    EXPECT_EQ(body.rows[0].person, u"Ana Ruiz"_s);
    EXPECT_EQ(body.rows[2].accessibleLabel,
              u"RESOLVED, Pump P2 trip, 10:30 AM, ana.ruiz@plant.example · cleared after 1 h"_s);

    // The app stays open, without a new history, past a slide of the
    // window: 23 hours on, the alert's start has left the window and the
    // end row moved with it.
    const QDateTime later = start.addSecs(23 * 3600);
    events = buildAlertTimeline(standing, history, lastResolved, u"me@plant.example"_s, later,
                                std::chrono::seconds(day.durationS));
    body = timelineBody(events, day, later);
    EXPECT_EQ(shapeOf(body), joined({u"YESTERDAY · WED MAR 4"_s, u"ACKNOWLEDGED Chlorine residual low"_s,
                                     u"Start of range · 24h ago"_s}));
    EXPECT_EQ(body.rows.last().timeText, u"1:00 PM"_s);

    // The range widens to 7 days: the history is read again over it, and the
    // pump's fire and resolve (and no last-resolve marker) come back.
    const AlertHistoryPreset week = timelinePreset(u"7d"_s);
    history = read(later, std::chrono::seconds(week.durationS));
    events = buildAlertTimeline(standing, history, lastResolved, u"me@plant.example"_s, later,
                                std::chrono::seconds(week.durationS));
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const AlertTimelineEvent &e) { return e.kind == AlertTimelineKind::lastResolved; }),
              0);
    body = timelineBody(events, week, later);
    EXPECT_EQ(shapeOf(body), joined({u"YESTERDAY · WED MAR 4"_s, u"ACKNOWLEDGED Chlorine residual low"_s,
                                     u"FIRED · CRITICAL Chlorine residual low"_s, u"RESOLVED Pump P2 trip"_s,
                                     u"FIRED · WARNING Pump P2 trip"_s, u"THU FEB 26"_s,
                                     u"Start of range · 7d ago"_s}));

    // The next read fails: the screen keeps nothing of it and the standing
    // alert's own events, with the site's last resolve, still make a timeline.
    server.on("GET", u"/me/alerts/history"_s, [](const RecordedRequest &) { return answer(R"({"detail":"down"})", 503); });
    TolvanAlertHistorySource source(client, 10);
    EXPECT_TRUE(failureOf<HttpFailure>(source.history(u"north-basin"_s, later.addDays(-7), later)));
    events = buildAlertTimeline(standing, {}, lastResolved, u"me@plant.example"_s, later,
                                std::chrono::seconds(week.durationS));
    EXPECT_EQ(shapeOf(timelineBody(events, week, later)),
              joined({u"YESTERDAY · WED MAR 4"_s, u"ACKNOWLEDGED Chlorine residual low"_s,
                           u"FIRED · CRITICAL Chlorine residual low"_s, u"RESOLVED Last alert resolved"_s,
                           u"THU FEB 26"_s, u"Start of range · 7d ago"_s}));
}
