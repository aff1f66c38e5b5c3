// Joining the services' alerts: matching an on-call summary to an alert rule,
// the merged list, the silence overlay, and the silence and attribution
// readers that feed them.
#include "data/alerts/alertmerge.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Text that fails to parse gives a null document, and doc.object() of that is an empty object. A
// typo in a literal below therefore shows up as missing entries, not as a parse error.
QJsonValue mergeJson(const char *text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text));
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Keep the Z in each literal: ISO text without a zone is read as local time, and toUTC() would
// then shift it by the offset of the machine running the test.
QDateTime mergeUtc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

// Builds one alerting-service alert whose values reveal where a merged field came from. The
// summary differs from the name, the start is 09:00 and so neither the epoch nor the 10:00
// acknowledgement, and the silence id follows the fingerprint, as in "s-fa" for "fa".
Alert grafana(const QString &fingerprint, const QString &name, AlertSeverity severity = AlertSeverity::critical)
{
    Alert a;
    a.fingerprint = fingerprint;
    a.alertname = name;
    a.severity = severity;
    a.startsAt = mergeUtc("2024-06-12T09:00:00Z");
    a.summary = name + u" summary"_s;
    a.dashboardUid = u"filtration"_s;
    a.panelId = 7;
    a.labels = {{u"alertname"_s, name}};
    a.silencedBy = {u"s-"_s + fingerprint};
    return a;
}

} // namespace

TEST(MatchGrafana, FirstNamedRuleInTheSummaryInAnyCase)
{
    // Rule a has an empty name, and an empty string occurs in every text, so a bare substring
    // search would answer 0 for each case. "DP" lies inside "Filter DP High", which lets one
    // summary name two rules.
    const QList<Alert> rules{grafana(u"a"_s, QString()), grafana(u"b"_s, u"Filter DP High"_s),
                             grafana(u"c"_s, u"DP"_s), grafana(u"d"_s, u"Chlorine low"_s)};
    const struct {
        QString summary;
        // The position in the rules list, not a fingerprint.
        std::optional<qsizetype> match;
    } cases[] = {
        {u"[north] FILTER dp high on filter 3"_s, 1},     // both b and c occur: the earlier wins
        {u"dp rising"_s, 2},                             // only c
        {u"chlorine LOW at the clearwell"_s, 3},
        {u"pump trip"_s, std::nullopt},
        {QString(), std::nullopt},                       // the empty name never matches
    };
    for (const auto &c : cases)
        EXPECT_EQ(matchGrafana(rules, c.summary), c.match) << c.summary.toStdString();
}

TEST(MergeAlerts, OnCallFirstWithTheirMatchThenTheUnclaimed)
{
    const QList<Alert> rules{grafana(u"fa"_s, u"Filter DP high"_s), grafana(u"fb"_s, u"Chlorine low"_s, AlertSeverity::info),
                             grafana(u"fc"_s, u"Pump trip"_s)};
    // Pages 42 and 44 both name the first rule, in different case, and 43 names none. Three pages
    // plus the two rules nobody claims, fb and fc, make the five entries expected below.
    const QList<GoAlertAlert> pages{{42, u"north: filter dp high on F3"_s, true},
                                    {43, u"Intake screen blocked"_s, false},
                                    {44, u"again FILTER DP HIGH"_s, false}};
    // The key is the on-call number as text, the form parseAckAttribution gives, while the page
    // holds it as a number. Only 42 has an entry, so 43 must come out without an ackBy.
    QHash<QString, AckAttribution> acks;
    acks.insert(u"42"_s, {mergeUtc("2024-06-12T10:00:00Z"), u"ana@example.com"_s});

    const QList<Alert> merged = mergeAlerts(rules, pages, acks);
    // An assertion that stops the test, because the lines below index as far as merged[4].
    ASSERT_EQ(merged.size(), 5);
    // 42: the match's details, GoAlert's acknowledgement and attribution.
    EXPECT_EQ(merged[0].fingerprint, u"42"_s);
    // The on-call number takes the place of the rule's fingerprint and is kept as a number too.
    // The rule's own fingerprint moves to alertingFingerprint, which
    // AlertsOfOneRuleEachTakeTheirOwnDetails reads.
    EXPECT_EQ(merged[0].onCallId, 42);
    EXPECT_EQ(merged[0].alertname, u"Filter DP high"_s);
    EXPECT_EQ(merged[0].severity, AlertSeverity::critical);
    EXPECT_EQ(merged[0].startsAt, mergeUtc("2024-06-12T09:00:00Z"));
    // The rule's summary beats the page's "north: filter dp high on F3"; the page's text is used
    // only when the rule has none, as the end of this test shows.
    EXPECT_EQ(merged[0].summary, u"Filter DP high summary"_s);
    EXPECT_TRUE(merged[0].acknowledged);
    EXPECT_EQ(merged[0].dashboardUid, u"filtration"_s);
    EXPECT_EQ(merged[0].panelId, 7);
    EXPECT_EQ(merged[0].ackBy, u"ana@example.com"_s);
    EXPECT_EQ(merged[0].ackAt, mergeUtc("2024-06-12T10:00:00Z"));
    EXPECT_EQ(merged[0].labels, rules[0].labels);
    EXPECT_EQ(merged[0].silencedBy, rules[0].silencedBy);
    // 43: no match: warning, the epoch, its own summary as name and summary.
    EXPECT_EQ(merged[1].fingerprint, u"43"_s);
    EXPECT_EQ(merged[1].alertname, u"Intake screen blocked"_s);
    EXPECT_EQ(merged[1].summary, u"Intake screen blocked"_s);
    EXPECT_EQ(merged[1].severity, AlertSeverity::warning);
    EXPECT_EQ(merged[1].startsAt.toMSecsSinceEpoch(), 0);
    EXPECT_TRUE(merged[1].labels.isEmpty());
    EXPECT_FALSE(merged[1].ackBy.has_value());
    EXPECT_TRUE(merged[1].canAcknowledge());
    // 44 shares the first rule; the rule itself is no longer listed alone.
    EXPECT_EQ(merged[2].alertname, u"Filter DP high"_s);
    // Unclaimed rules keep their own fingerprints and their order in the input.
    EXPECT_EQ(merged[3].fingerprint, u"fb"_s);
    EXPECT_EQ(merged[4].fingerprint, u"fc"_s);
    // Not acknowledged, yet not open to acknowledgement either: this entry comes from a rule alone
    // and has no on-call alert behind it, unlike 43 above.
    EXPECT_FALSE(merged[3].canAcknowledge());

    // A match with an empty summary leaves the on-call summary.
    QList<Alert> quiet{grafana(u"fa"_s, u"Filter DP high"_s)};
    quiet[0].summary.clear();
    EXPECT_EQ(mergeAlerts(quiet, {{1, u"filter dp high F3"_s, false}}, {}).at(0).summary, u"filter dp high F3"_s);
}

TEST(OverlaySilence, TheLatestEndWinsAndTheFirstOfEqualEnds)
{
    // s1 and s2 end at the same moment to force a tie, and s3 ends three hours later but names no
    // creator. The members are creator, end and start, in that order.
    QHash<QString, ActiveSilence> silences;
    silences.insert(u"s1"_s, {u"ana"_s, mergeUtc("2024-06-12T12:00:00Z"), mergeUtc("2024-06-12T10:00:00Z")});
    silences.insert(u"s2"_s, {u"ben"_s, mergeUtc("2024-06-12T12:00:00Z"), std::nullopt});
    silences.insert(u"s3"_s, {std::nullopt, mergeUtc("2024-06-12T15:00:00Z"), std::nullopt});
    const struct {
        // The order of this list settles a tie, since a QHash has no dependable order of its own:
        // s1 before s2 gives ana, s2 before s1 gives ben. When s3 wins, its missing creator is
        // taken along with its end, so ana from s1 must not linger. An id the hash lacks is
        // skipped, and if no id is found both fields stay empty.
        QStringList silencedBy;
        std::optional<QString> creator;
        std::optional<QDateTime> end;
    } cases[] = {
        {{u"s1"_s, u"s2"_s}, u"ana"_s, mergeUtc("2024-06-12T12:00:00Z")},
        {{u"s2"_s, u"s1"_s}, u"ben"_s, mergeUtc("2024-06-12T12:00:00Z")},
        {{u"s1"_s, u"s3"_s, u"s2"_s}, std::nullopt, mergeUtc("2024-06-12T15:00:00Z")},
        {{u"gone"_s, u"s2"_s}, u"ben"_s, mergeUtc("2024-06-12T12:00:00Z")},
        {{u"gone"_s}, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        Alert alert;
        alert.silencedBy = c.silencedBy;
        const Alert out = overlaySilence(alert, silences);
        EXPECT_EQ(out.silenceEndsAt, c.end) << c.silencedBy.join(u',').toStdString();
        EXPECT_EQ(out.silenceCreatedBy, c.creator) << c.silencedBy.join(u',').toStdString();
    }
}

TEST(ActiveSilences, OnlyActiveAndPendingWithAnIdAndAReadableEnd)
{
    // Of the seven entries, s3 has expired, s4 has an end that is no date, one has no id and one
    // is not an object. None of these stops the others from being read.
    const QHash<QString, ActiveSilence> read = parseActiveSilences(mergeJson(R"([
        {"id": "s1", "status": {"state": "active"}, "endsAt": "2024-06-12T12:00:00.000Z", "createdBy": "ana",
         "startsAt": "2024-06-12T10:00:00Z"},
        {"id": "s2", "status": {"state": "pending"}, "endsAt": "2024-06-12T13:00:00Z"},
        {"id": "s3", "status": {"state": "expired"}, "endsAt": "2024-06-12T09:00:00Z"},
        {"id": "s4", "status": {"state": "active"}, "endsAt": "never"},
        {"status": {"state": "active"}, "endsAt": "2024-06-12T12:00:00Z"},
        "junk",
        {"id": "s1", "status": {"state": "active"}, "endsAt": "2024-06-12T14:00:00Z"}])"));
    // Compared as sets because the order of a QHash's keys is not fixed.
    EXPECT_EQ(QSet<QString>(read.keyBegin(), read.keyEnd()), (QSet<QString>{u"s1"_s, u"s2"_s}));
    EXPECT_EQ(read.value(u"s1"_s).endsAt, mergeUtc("2024-06-12T14:00:00Z")) << "a later entry replaces";
    // The later s1 replaces the earlier one whole: it has no createdBy, so "ana" is gone and not
    // merged in.
    EXPECT_FALSE(read.value(u"s1"_s).createdBy.has_value());
    // Only the id, the state and the end decide whether an entry is kept; a missing start just
    // leaves the field empty.
    EXPECT_FALSE(read.value(u"s2"_s).startsAt.has_value());
    // An object where the list should be gives no silences and no exception, whereas
    // parseAlertmanagerAlerts throws on an object.
    EXPECT_TRUE(parseActiveSilences(mergeJson(R"({"silences": []})")).isEmpty());
}

TEST(AckAttribution, ThisSiteOnlyAndALaterEntryWins)
{
    // The id 42 comes once as a number and once as text, and both must lead to the key "42", or
    // the later entry could not replace the earlier.
    const QHash<QString, AckAttribution> read = parseAckAttribution(mergeJson(R"({"alerts": [
        {"clientId": "north", "alertId": 42, "ackedAt": 1718186400, "ackedBy": "ana@example.com"},
        {"clientId": "south", "alertId": "43", "ackedAt": 1718186400, "ackedBy": "ben@example.com"},
        {"clientId": "north", "alertId": "", "ackedBy": "x"},
        {"clientId": "north", "alertId": "44", "ackedAt": "soon"},
        {"clientId": "north", "alertId": "42", "ackedAt": "1718190000", "ackedBy": "cy@example.com"},
        [1, 2]]})"),
                                                                 u"north"_s);
    // 43 belongs to another site, the empty id is dropped and the array is skipped. 44 stays
    // although its time cannot be read.
    EXPECT_EQ(QSet<QString>(read.keyBegin(), read.keyEnd()), (QSet<QString>{u"42"_s, u"44"_s}));
    EXPECT_EQ(read.value(u"42"_s).ackBy, u"cy@example.com"_s);
    // The time was sent as text and is still read as epoch seconds: 1718190000 is 11:00 UTC, one
    // hour after the 1718186400 of the entry it replaces.
    EXPECT_EQ(read.value(u"42"_s).ackAt, QDateTime::fromSecsSinceEpoch(1718190000, Qt::UTC));
    EXPECT_FALSE(read.value(u"44"_s).ackAt.has_value());
    EXPECT_FALSE(read.value(u"44"_s).ackBy.has_value());
}

TEST(GoAlertNodes, AMalformedNodeFailsAlone)
{
    // Two nodes fail, the one whose id is text and the one that is no object, and each adds one
    // error while its neighbours are still read.
    const GoAlertAlerts read = parseGoAlertAlerts(mergeJson(R"({"alerts": {"nodes": [
        {"alertID": 42, "summary": "Filter DP high", "status": "StatusAcknowledged"},
        {"alertID": "43", "summary": "text id"},
        "junk",
        {"alertID": 44.7, "status": "StatusUnacknowledged"}]}})").toObject());
    ASSERT_EQ(read.alerts.size(), 2);
    EXPECT_EQ(read.alerts[0].alertID, 42);
    EXPECT_TRUE(read.alerts[0].acknowledged);
    // The fraction is cut off, not rounded: 44.7 gives 44, not 45.
    EXPECT_EQ(read.alerts[1].alertID, 44);
    // A missing summary reads as empty text and does not fail the node.
    EXPECT_EQ(read.alerts[1].summary, QString());
    EXPECT_FALSE(read.alerts[1].acknowledged);
    EXPECT_EQ(read.errors.size(), 2);
    EXPECT_TRUE(parseGoAlertAlerts(QJsonObject{}).alerts.isEmpty());
}

// Two alerts of one rule (a warning standing, then a critical of the same
// name): each on-call alert takes its own alerting-service alert, by the
// dedup key in its details where it has one, else the one not yet taken.
TEST(MergeAlerts, AlertsOfOneRuleEachTakeTheirOwnDetails)
{
    // Both alerts carry the same name, so matching by name alone would give fw to every page. Pump
    // trip is never named, so fp closes each expected list as unclaimed.
    const QList<Alert> rules{grafana(u"fw"_s, u"Chlorine residual low"_s, AlertSeverity::warning),
                             grafana(u"fc"_s, u"Chlorine residual low"_s, AlertSeverity::critical),
                             grafana(u"fp"_s, u"Pump trip"_s)};
    const QString summary = u"[FIRING:1] Chlorine residual low (Dosing)"_s;
    const struct {
        const char *what;
        // The fourth member is the dedup key, and leaving it out means the page has none. Keys
        // have to be settled for all pages before any name is tried: 4103 has no key and comes
        // first, so a single pass would hand it fw, which 4101 claims by key. With three pages for
        // two alerts, the third finds both taken and goes back to the first, fw.
        QList<GoAlertAlert> pages;
        // The severity each on-call alert shows and the fingerprint it stands
        // for, then the unclaimed fingerprints.
        QStringList names;
    } cases[] = {
        {"keys name each its own, whatever the order",
         {{4102, summary, false, u"fc"_s}, {4101, summary, true, u"fw"_s}},
         {u"4102:critical:fc"_s, u"4101:warning:fw"_s, u"fp"_s}},
        {"no keys: the untaken one",
         {{4101, summary, true}, {4102, summary, false}},
         {u"4101:warning:fw"_s, u"4102:critical:fc"_s, u"fp"_s}},
        {"a keyed alert keeps its own from a key-less one before it",
         {{4103, summary, false}, {4101, summary, true, u"fw"_s}},
         {u"4103:critical:fc"_s, u"4101:warning:fw"_s, u"fp"_s}},
        {"a key that names nothing falls back to the name",
         {{4101, summary, true, u"gone"_s}},
         {u"4101:warning:fw"_s, u"fc"_s, u"fp"_s}},
        {"more on-call alerts than rules: the last one shares",
         {{1, summary, false}, {2, summary, false}, {3, summary, false}},
         {u"1:warning:fw"_s, u"2:critical:fc"_s, u"3:warning:fw"_s, u"fp"_s}},
    };
    for (const auto &c : cases) {
        QStringList got;
        // An on-call entry's fingerprint is its own number, so the alert it stands for is read
        // from alertingFingerprint, giving for example "4102:critical:fc". An entry without an
        // onCallId is an unclaimed rule and shows its fingerprint alone.
        for (const Alert &a : mergeAlerts(rules, c.pages, {}))
            got << (a.onCallId ? a.fingerprint + u':' + alertSeverityWord(a.severity) + u':'
                                     + a.alertingFingerprint.value_or(u"-"_s)
                               : a.fingerprint);
        EXPECT_EQ(got, c.names) << c.what;
    }
}

TEST(GoAlertNodes, TheDedupKeyComesFromTheDetails)
{
    const struct {
        // Raw JSON for the member's value, so it can be a string, a string that itself holds JSON,
        // an object or a number.
        const char *details;
        // Empty where no key is found. A colon after some other word is not enough: "Summary: a
        // line with words" must not yield a key.
        QString key;
    } cases[] = {
        {R"("DP above 70 kPa\n\nDedup key: 9f3c2a1b00000002")", u"9f3c2a1b00000002"_s},
        {R"("fingerprint: abc")", u"abc"_s},
        {R"("{\"dedup_key\": \"k-1\", \"source\": \"grafana\"}")", u"k-1"_s},
        {R"({"fingerprint": "k-2"})", u"k-2"_s},
        {R"("Summary: a line with words")", QString()},
        {R"("no key here")", QString()},
        {R"(17)", QString()},
        {R"({"dedup": 5})", QString()},
    };
    for (const auto &c : cases) {
        // Joined as text so that details of any JSON type fit in. In the raw literals \n is still
        // a JSON escape and becomes a line break only when parsed.
        const QByteArray text = QByteArray(R"({"alerts": {"nodes": [{"alertID": 1, "details": )") + c.details + "}]}}";
        const GoAlertAlerts read = parseGoAlertAlerts(mergeJson(text.constData()).toObject());
        ASSERT_EQ(read.alerts.size(), 1) << c.details << " (details never fail the node)";
        EXPECT_EQ(read.alerts[0].dedupKey, c.key) << c.details;
    }
}
