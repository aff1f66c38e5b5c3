// The fleet status: the /me/fleet answer as the app reads it, the backend
// source on a fake backend, and when the provider loads again.
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "domain/session/actingas.h"
#include "domain/session/sessiontoken.h"
#include "data/sites/fleetstatussource.h"
#include "data/sites/fleetstatusprovider.h"

#include "http/fakehttpserver.h"
#include "http/spin.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Makes the value the parser takes from the text of an answer. An empty body becomes null and text
// that is not JSON becomes a string, so the table below can cover both.
QJsonValue fleetTestBody(const QByteArray &json)
{
    if (json.isEmpty())
        return QJsonValue(QJsonValue::Null);
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue(QString::fromUtf8(json));
}

QDateTime fleetTestAt(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }

// Answers what the test sets and counts the calls.
class FleetTestSource final : public FleetStatusSource {
public:
    QCoro::Task<FleetStatus> fleetStatus() override
    {
        // The number is kept in a local before any wait, so a held answer still reports its own
        // call if another one starts meanwhile.
        const qint64 call = ++calls;
        if (held) {
            Future<bool> release = held->future();
            (void)co_await release;
        }
        FleetStatus status;
        // The alarm count is the number of the call, so a test can tell from the value which load
        // it came from.
        status.insert(u"a"_s, SiteHealth{call, std::nullopt});
        co_return status;
    }
    int calls = 0;
    // While set, answers wait for it.
    std::optional<Promise<bool>> held;
};

} // namespace

TEST(ParseFleetStatus, ReadsEachSiteAndSkipsWhatHasNoSlug)
{
    // The 5 and the entry without a clientId are passed over. The second a replaces the first as a
    // whole, so its 2.9 alarms are gone, while its place in the order stays.
    const FleetStatus status = parseFleetStatus(fleetTestBody(
        R"({"sites":[{"clientId":"a","activeAlarms":2.9},{"clientId":"b"},5,{"activeAlarms":1},
                     {"clientId":"c","activeAlarms":"3","lastResolvedAt":60},{"clientId":"d","lastResolvedAt":60.9},
                     {"clientId":"a","activeAlarms":0,"lastResolvedAt":-1.5}]})"));
    EXPECT_EQ(status.slugs(), (QList<QString>{u"a"_s, u"b"_s, u"c"_s, u"d"_s})) << "a later a replaces the earlier in place";
    // Times are in seconds and may be negative or broken: -1.5 gives -1500 ms.
    EXPECT_EQ(status.value(u"a"_s), (SiteHealth{0, fleetTestAt(-1500)}));
    EXPECT_EQ(status.value(u"b"_s), (SiteHealth{std::nullopt, std::nullopt}));
    // A count in quotes is not a number, so it is left out while the rest of the entry is kept.
    EXPECT_EQ(status.value(u"c"_s), (SiteHealth{std::nullopt, fleetTestAt(60'000)}));
    EXPECT_EQ(status.value(u"d"_s), (SiteHealth{std::nullopt, fleetTestAt(60'900)}));
    // Read on its own, because the later a hid this count above: 2.9 is cut to 2, not rounded to
    // 3.
    EXPECT_EQ(parseFleetStatus(fleetTestBody(R"({"sites":[{"clientId":"a","activeAlarms":2.9}]})")).value(u"a"_s),
              (SiteHealth{2, std::nullopt}));
    EXPECT_EQ(parseFleetStatus(fleetTestBody(R"({"sites":[{"clientId":"a","lastResolvedAt":60.9}]})"))
                  .value(u"a"_s)
                  ->lastResolvedAt,
              fleetTestAt(60'900))
        << "seconds times 1000, truncated";
    // A site not in the answer has no value at all, unlike b, which is present without figures.
    EXPECT_FALSE(status.value(u"x"_s));
}

TEST(ParseFleetStatus, EmptyAndMalformedAnswers)
{
    // An empty body and missing, null or empty sites mean no sites. Another type for the body or
    // for sites fails, and so does a time too large for a date. A clientId that is null or a
    // number fails too, although an entry without the key is skipped. One bad entry fails the
    // whole answer, even beside a good one.
    const struct {
        const char *body;
        bool fails;
    } table[] = {
        {"", false},
        {"{}", false},
        {R"({"sites":null})", false},
        {R"({"sites":[]})", false},
        {"[]", true},
        {"not json", true},
        {R"({"sites":{}})", true},
        {R"({"sites":[{"clientId":7}]})", true},
        {R"({"sites":[{"clientId":"a"},{"clientId":null}]})", true},
        {R"({"sites":[{"clientId":"a","lastResolvedAt":1e300}]})", true},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.body);
        if (row.fails) {
            EXPECT_THROW((void)parseFleetStatus(fleetTestBody(row.body)), FleetStatusFormatError);
        } else {
            EXPECT_TRUE(parseFleetStatus(fleetTestBody(row.body)).isEmpty());
        }
    }
}

TEST(TolvanFleetStatusSource, GetsMeFleetAndPassesFailuresOn)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.on("GET", u"/me/fleet"_s, always(200, R"({"sites":[{"clientId":"north","activeAlarms":3}]})"));
    TolvanFleetStatusSource source(HttpClient::create(server.baseUrl().toString(), sessionClientTimeouts(), {}, defaultTimerFactory()));
    const FleetStatus status = runTask(source.fleetStatus());
    EXPECT_EQ(status.value(u"north"_s), (SiteHealth{3, std::nullopt}));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().method, "GET");

    // The same source now meets a new answer on the same route, first a server error and then a
    // malformed body; neither may turn into an empty status.
    server.on("GET", u"/me/fleet"_s, always(500, R"({"detail":"down"})"));
    EXPECT_ANY_THROW((void)runTask(source.fleetStatus()));
    server.on("GET", u"/me/fleet"_s, always(200, R"({"sites":[{"clientId":1}]})"));
    EXPECT_THROW((void)runTask(source.fleetStatus()), FleetStatusFormatError);
}

TEST(FleetStatusProvider, LoadsOnceThenAgainOnRefreshSessionAndViewAsKeepingTheLastValue)
{
    auto source = std::make_shared<FleetTestSource>();
    // The provider below reads this variable by reference, so a change takes effect only after
    // sessionSubjectProvider is invalidated.
    std::optional<QString> subject = u"user-1"_s;
    ProviderContainer container({overrideWithValue(fleetStatusSourceProvider, std::shared_ptr<FleetStatusSource>(source)),
                                 overrideWith(sessionSubjectProvider, [&subject](Ref &) { return subject; })});
    // Gives -1 when there is no value, no site a or no count; real counts start at 1 here.
    const auto alarmsNow = [&] {
        const AsyncValue<FleetStatus> value = container.read(fleetStatusProvider);
        const FleetStatus *status = value.valueOrNull();
        return status && status->value(u"a"_s) ? status->value(u"a"_s)->activeAlarms.value_or(-1) : -1;
    };
    const auto settled = [&] { return spinUntil([&] { return !container.read(fleetStatusProvider).isLoading(); }); };
    const Subscription keep = container.listen(fleetStatusProvider, [](const AsyncValue<FleetStatus> &) {});
    ASSERT_TRUE(settled());
    EXPECT_EQ(alarmsNow(), 1);
    // Gives an unwanted second load the chance to start before the calls are counted.
    runPendingTurns();
    EXPECT_EQ(source->calls, 1) << "nothing else loads it again";

    // Set before the refresh, so the second call waits and the state in between can be looked at.
    source->held.emplace();
    refreshFleetStatus(container);
    runPendingTurns();
    EXPECT_TRUE(container.read(fleetStatusProvider).isLoading());
    EXPECT_EQ(alarmsNow(), 1) << "the last value stays while it reloads";
    source->held->setValue(true);
    ASSERT_TRUE(settled());
    EXPECT_EQ(alarmsNow(), 2);
    // Back to answering at once, which the view-as load below relies on.
    source->held.reset();

    ActingAs viewed;
    viewed.username = u"viewed"_s;
    // A change of the viewed user alone starts the third load; the session subject is still
    // user-1.
    container.read(actingAsProvider.notifier()).adopt(viewed);
    runPendingTurns();
    ASSERT_TRUE(settled());
    EXPECT_EQ(alarmsNow(), 3);

    subject.reset();
    container.invalidate(sessionSubjectProvider);
    runPendingTurns();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(container.read(fleetStatusProvider).value().isEmpty()) << "signed out: no sites, no request";
    // Still three calls: signing out empties the status without asking the source.
    EXPECT_EQ(source->calls, 3);

    // A new user loads again, and the 4 read below shows that the value comes from a fresh call.
    subject = u"user-2"_s;
    container.invalidate(sessionSubjectProvider);
    runPendingTurns();
    ASSERT_TRUE(settled());
    EXPECT_EQ(alarmsNow(), 4);
}
