// The alert model and the readers of the alerting service's alerts: epoch
// seconds, the silence copy, mute keys, one alert object field by field, and
// a malformed alert among good ones.
#include "core/json/modelreaderror.h"
#include "data/alerts/alert.h"
#include "data/alerts/alertanswers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Only an array or an object can stand at the top here, and unparsable text becomes an empty
// object. Tests that need a null or a plain number build the QJsonValue directly.
QJsonValue json(const char *text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text));
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

} // namespace

TEST(EpochSeconds, NumbersAndWholeTextsReadOthersGiveNone)
{
    // A number may carry a fraction, which is dropped: 86400.9 gives one day after the epoch, the
    // same as 86400. Text is held to a stricter rule and must be a whole integer, so "86400.5" and
    // "1e5" give none.
    const struct {
        QJsonValue in;
        std::optional<QDateTime> out;
    } cases[] = {
        {86400, utc("1970-01-02T00:00:00Z")},
        {u"86400"_s, utc("1970-01-02T00:00:00Z")},
        {86400.9, utc("1970-01-02T00:00:00Z")},
        {-60, utc("1969-12-31T23:59:00Z")},
        {0, utc("1970-01-01T00:00:00Z")},
        {u"86400.5"_s, std::nullopt},
        {u"1e5"_s, std::nullopt},
        {u""_s, std::nullopt},
        {QJsonValue(QJsonValue::Null), std::nullopt},
        {true, std::nullopt},
        {QJsonArray{1}, std::nullopt},
        {QJsonObject{}, std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<QDateTime> got = parseEpochSecondsUtc(c.in);
        // Stops the test on a mismatch, so that *c.out below is never read while empty. The value
        // is wrapped in an array for the message because QJsonDocument takes only an array or an
        // object.
        ASSERT_EQ(got.has_value(), c.out.has_value()) << QJsonDocument(QJsonArray{c.in}).toJson().toStdString();
        if (got) {
            EXPECT_EQ(*got, *c.out);
            // Checked separately because QDateTime's equality compares moments, so a local time
            // for the same instant would pass the line above.
            EXPECT_EQ(got->timeSpec(), Qt::UTC);
        }
    }
    // The limit is 8.64e12 seconds, or 100,000,000 days, on either side of the epoch. One second
    // more throws instead of giving none, and so does digit text too long for 64 bits: a number
    // out of range is kept apart from a value that is no number.
    EXPECT_THROW((void)parseEpochSecondsUtc(8.64e12 + 1), std::range_error);
    EXPECT_THROW((void)parseEpochSecondsUtc(u"-8640000000001"_s), std::range_error);
    EXPECT_THROW((void)parseEpochSecondsUtc(u"99999999999999999999999"_s), std::range_error);
}

TEST(AlertModel, WithSilenceReplacesOnlyTheSilenceFields)
{
    Alert alert;
    alert.fingerprint = u"a1"_s;
    alert.labels = {{u"alertname"_s, u"High DP"_s}};
    alert.silencedBy = {u"s1"_s, u"s2"_s};
    // The arguments are start, creator and end. The second call passes an empty start and creator,
    // which must overwrite those of the first and not mean "leave as is".
    const Alert once = alert.withSilence(utc("2024-06-12T10:00:00Z"), u"ana@example.com"_s, utc("2024-06-12T12:00:00Z"));
    const Alert twice = once.withSilence(std::nullopt, std::nullopt, utc("2024-06-12T14:00:00Z"));
    // The original is untouched, since withSilence returns a copy. It also shows that ids in
    // silencedBy do not make an alert shelved by themselves.
    EXPECT_FALSE(alert.isShelved());
    EXPECT_EQ(twice.fingerprint, u"a1"_s);
    EXPECT_EQ(twice.labels, alert.labels);
    EXPECT_EQ(twice.silencedBy, alert.silencedBy);
    EXPECT_EQ(once.silenceCreatedBy, u"ana@example.com"_s);
    EXPECT_EQ(twice.silenceEndsAt, utc("2024-06-12T14:00:00Z"));
    EXPECT_FALSE(twice.silenceCreatedBy.has_value());
    EXPECT_FALSE(twice.silenceStartsAt.has_value());
    EXPECT_TRUE(twice.isShelved());
}

TEST(AlertModel, MuteKeysKeepTheTargetWhole)
{
    EXPECT_EQ(alertMuteKey(AlertMuteScope::rule, u"High DP"_s), u"rule:High DP"_s);
    // Only the first colon separates scope from target, so a target with colons of its own needs
    // no escaping.
    EXPECT_EQ(alertMuteKey(AlertMuteScope::equipment, u"Filter 3: north"_s), u"equipment:Filter 3: north"_s);
    EXPECT_EQ(alertMuteKey(AlertMuteScope::rule, QString()), u"rule:"_s);
}

TEST(AlertmanagerAlert, ReadsEachField)
{
    // The types are mixed on purpose: a label and a silence id sent as numbers become text, a
    // panel id sent as text becomes a number, and the null silence id is dropped.
    const Alert a = alertFromAlertmanager(json(R"({
        "fingerprint": "9f3c2a1b", "startsAt": "2024-06-12T10:15:30.123456789Z",
        "labels": {"alertname": "Filter DP high", "severity": "critical", "equipment": "Filter 3", "zone": 4},
        "annotations": {"summary": "DP above 70 kPa", "__dashboardUid__": "filtration", "__panelId__": "7"},
        "status": {"state": "suppressed", "silencedBy": ["s1", null, 12]}})").toObject());
    EXPECT_EQ(a.fingerprint, u"9f3c2a1b"_s);
    EXPECT_EQ(a.alertname, u"Filter DP high"_s);
    EXPECT_EQ(a.severity, AlertSeverity::critical);
    // Nine fractional digits are cut to milliseconds, so .123456789 reads as .123.
    EXPECT_EQ(a.startsAt, utc("2024-06-12T10:15:30.123Z"));
    EXPECT_EQ(a.summary, u"DP above 70 kPa"_s);
    EXPECT_EQ(a.dashboardUid, u"filtration"_s);
    EXPECT_EQ(a.panelId, 7);
    EXPECT_EQ(a.labels.value(u"zone"_s), u"4"_s);
    EXPECT_EQ(a.silencedBy, (QStringList{u"s1"_s, u"12"_s}));
    EXPECT_FALSE(a.acknowledged);
    EXPECT_FALSE(a.canAcknowledge());

    // Members that are absent fall back to defaults and do not throw, in contrast to members of
    // the wrong type in the next test.
    const Alert bare = alertFromAlertmanager(QJsonObject{});
    EXPECT_EQ(bare.alertname, u"Alert"_s);
    EXPECT_EQ(bare.severity, AlertSeverity::info);
    EXPECT_TRUE(bare.labels.isEmpty());
    EXPECT_EQ(bare.startsAt.toMSecsSinceEpoch(), 0);
    EXPECT_FALSE(bare.dashboardUid.has_value());
    EXPECT_FALSE(bare.panelId.has_value());

    // A panel id must be a whole number, sent as a number or as text. Anything else leaves the
    // field empty without failing the alert, and an empty dashboard uid counts as none.
    const struct {
        const char *annotations;
        std::optional<int> panel;
        std::optional<QString> uid;
    } panels[] = {
        {R"({"__panelId__": 12, "__dashboardUid__": ""})", 12, std::nullopt},
        {R"({"__panelId__": "x12"})", std::nullopt, std::nullopt},
        {R"({"__panelId__": 1.5})", std::nullopt, std::nullopt},
        {R"({"__panelId__": true})", std::nullopt, std::nullopt},
    };
    for (const auto &c : panels) {
        QJsonObject o{{u"annotations"_s, json(c.annotations)}};
        const Alert read = alertFromAlertmanager(o);
        EXPECT_EQ(read.panelId, c.panel) << c.annotations;
        EXPECT_EQ(read.dashboardUid, c.uid) << c.annotations;
    }
    // Other severities and an unreadable start.
    const Alert other = alertFromAlertmanager(json(R"({"labels": {"severity": "page"}, "startsAt": "soon"})").toObject());
    // A severity word outside the known ones, here "page", falls back to info. A start that is
    // text but no date becomes the epoch, while a start sent as a number throws.
    EXPECT_EQ(other.severity, AlertSeverity::info);
    EXPECT_EQ(other.startsAt.toMSecsSinceEpoch(), 0);
}

TEST(AlertmanagerAlert, AMemberOfTheWrongTypeFailsTheAlert)
{
    // Each literal has exactly one member of the wrong type. The rule is tighter for the labels
    // the model reads itself: alertname as a number throws, though the zone label above was
    // accepted as one.
    for (const char *bad : {R"({"labels": []})", R"({"fingerprint": 42})", R"({"labels": {"alertname": 1}})",
                            R"({"labels": {"severity": true}})", R"({"annotations": {"summary": {}}})",
                            R"({"startsAt": 1718000000})", R"({"status": {"silencedBy": "s1"}})"}) {
        EXPECT_THROW((void)alertFromAlertmanager(json(bad).toObject()), ModelReadError) << bad;
    }
}

TEST(AlertmanagerAlerts, OneMalformedAlertFailsAloneAndIsNamed)
{
    // Entries 1 and 2 are broken and sit between good ones, so reading has to go on past a
    // failure.
    const AlertmanagerAlerts read = parseAlertmanagerAlerts(json(R"([
        {"fingerprint": "a", "labels": {"alertname": "One"}},
        {"fingerprint": "b", "labels": "broken"},
        7,
        {"fingerprint": "c", "labels": {"alertname": "Three"}}])"));
    ASSERT_EQ(read.alerts.size(), 2);
    EXPECT_EQ(read.alerts[0].alertname, u"One"_s);
    EXPECT_EQ(read.alerts[1].alertname, u"Three"_s);
    ASSERT_EQ(read.errors.size(), 2);
    // The number is the zero-based position in the input, not in the list of good alerts, and the
    // fingerprint follows where it could be read.
    EXPECT_EQ(read.errors[0], u"alert 1 (b): labels must be an object"_s);
    EXPECT_EQ(read.errors[1], u"alert 2 is not an object"_s);

    // A null answer means no alerts, but an answer of another shape fails as a whole, since there
    // is no single alert to blame.
    EXPECT_TRUE(parseAlertmanagerAlerts(QJsonValue(QJsonValue::Null)).alerts.isEmpty());
    EXPECT_THROW((void)parseAlertmanagerAlerts(json(R"({"alerts": []})")), ModelReadError);
}

TEST(SilenceBody, MembersInOrderWithUtcMillisecondTimes)
{
    Alert alert;
    // The map sorts by key, which puts alertname before equipment in the matchers. The quotes in
    // the value check that it is escaped.
    alert.labels = {{u"alertname"_s, u"Filter \"DP\" high"_s}, {u"equipment"_s, u"Filter 3"_s}};
    const QDateTime now = utc("2024-06-12T10:00:00.5Z");
    // Two hours ahead of UTC, so 14:30 here must be written as 12:30Z.
    const QDateTime end = QDateTime(QDate(2024, 6, 12), QTime(14, 30), QTimeZone(3600 * 2));
    // Compared as bytes because the order of the members is part of the check; a QJsonObject sorts
    // its keys and would hide a change.
    EXPECT_EQ(silenceBody(alert, u"ana@example.com"_s, end, now),
              QByteArray(R"({"matchers":[{"name":"alertname","value":"Filter \"DP\" high","isRegex":false,"isEqual":true},)"
                         R"({"name":"equipment","value":"Filter 3","isRegex":false,"isEqual":true}],)"
                         R"("startsAt":"2024-06-12T10:00:00.500Z","endsAt":"2024-06-12T12:30:00.000Z",)"
                         R"("createdBy":"ana@example.com","comment":"Shelved from Fernlo"})"));
    // A creator that is missing and one that is present but empty both fall back to "korvo".
    for (const std::optional<QString> &creator : {std::optional<QString>(), std::optional<QString>(QString())}) {
        const QJsonObject body = QJsonDocument::fromJson(silenceBody(alert, creator, end, now)).object();
        EXPECT_EQ(body.value(u"createdBy"_s).toString(), u"korvo"_s);
    }
}
