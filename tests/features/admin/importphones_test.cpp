// The phone import: reading the backend's report, the request the client
// sends, the sheet's sentences, and the sheet's flow (preview, import,
// failures, answers after closing) against a fake backend on loopback; and
// who is offered the section.
#include "clock/virtualclock.h"
#include "core/kernel/providers.h"
#include "core/network/appexception.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "core/network/retryinterceptor.h"
#include "domain/entities/flclaims.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/importphonesreport.h"
#include "domain/session/tolvanadminclient.h"
#include "features/admin/state/importphonessection.h"
#include "features/admin/state/importphonessheet.h"
#include "features/admin/state/importphonestexts.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "http/taskfailure.h"
#include "settle/settle.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::FakeHttpServer;
using korvo::testing::RecordedRequest;
using korvo::testing::always;
using korvo::testing::answer;
using korvo::testing::runTask;

namespace {

ImportPhonesReport reportOf(const char *text)
{
    return ImportPhonesReport::fromAnswer(QByteArray(text));
}

// The error has three states: nullopt is a site without an error, an empty string is an error that
// came without a text, and anything else is the text itself. Comparing whole reports keeps the
// first two apart.
ImportPhonesSite site(const QString &slug, int imported, int skipped, QStringList unmapped = {},
                      QStringList numbers = {}, std::optional<QString> error = std::nullopt)
{
    return ImportPhonesSite{slug, imported, skipped, std::move(unmapped), std::move(numbers), std::move(error)};
}

// "north" stands before "mill" on purpose: sorted by key they would swap, so a test can tell the
// answer's order from the keys'. A preview carries its numbers in "would_import".
const char *kPreview = R"({"dry_run": true, "clients": {
    "north": {"imported": 0, "skipped_existing": 3, "unmapped": [], "would_import": []},
    "mill": {"imported": 2, "skipped_existing": 1, "unmapped": ["ops-bot"], "would_import": ["+15550101", "+15550102"]}}})";
// The finished import carries its numbers in "numbers" instead. "north" leaves both lists out,
// which must read the same as empty lists.
const char *kImported = R"({"dry_run": false, "clients": {
    "north": {"imported": 0, "skipped_existing": 3},
    "mill": {"imported": 2, "skipped_existing": 1, "unmapped": ["ops-bot"], "numbers": ["+15550101", "+15550102"]}}})";

} // namespace

TEST(ImportPhonesReportReading, ReadsLenientlyAsTheBackendMaySend)
{
    // The expected report is compared as a whole, so a field that a case does not mention must
    // still come out at its default.
    struct Case {
        const char *name;
        const char *json;
        ImportPhonesReport expected;
    };
    // Doubt is read as a dry run: a missing flag, or 0 in its place, gives true, and only a
    // literal false means that numbers were written. Counts that are not JSON numbers become 0, so
    // "4" is not read as four, and 2.9 is cut to 2.
    const QList<Case> cases{
        {"empty body", "", {true, {}}},
        {"not an object", "[1, 2]", {true, {}}},
        {"no dry_run reads as a dry run", R"({"clients": {}})", {true, {}}},
        {"dry_run only false is an import", R"({"dry_run": false})", {false, {}}},
        {"dry_run 0 is still a dry run", R"({"dry_run": 0})", {true, {}}},
        {"clients not an object", R"({"dry_run": false, "clients": ["a"]})", {false, {}}},
        {"site values that are not objects are skipped",
         R"({"clients": {"a": 3, "b": null, "c": {}}})",
         {true, {site(u"c"_s, 0, 0)}}},
        {"error object with a code",
         R"({"clients": {"a": {"error": {"code": "upstream_unavailable"}}}})",
         {true, {site(u"a"_s, 0, 0, {}, {}, u"upstream_unavailable"_s)}}},
        {"error object: detail wins over code, as sent",
         R"({"clients": {"a": {"error": {"code": "x", "detail": " Token expired "}}}})",
         {true, {site(u"a"_s, 0, 0, {}, {}, u" Token expired "_s)}}},
        {"error object without a text still marks the site",
         R"({"clients": {"a": {"error": {"detail": 5}}}})",
         {true, {site(u"a"_s, 0, 0, {}, {}, QString())}}},
        {"blank error string is no error", R"({"clients": {"a": {"error": "   "}}})", {true, {site(u"a"_s, 0, 0)}}},
        {"error string trimmed", R"({"clients": {"a": {"error": " down "}}})",
         {true, {site(u"a"_s, 0, 0, {}, {}, u"down"_s)}}},
        {"counts truncated, numbers trimmed, blanks and non-texts dropped",
         R"({"dry_run": false, "clients": {"a": {"imported": 2.9, "skipped_existing": "4",
             "unmapped": [" kim ", "", 7], "numbers": [" +1555 ", "", 12]}}})",
         {false, {site(u"a"_s, 2, 0, {u"kim"_s}, {u"+1555"_s})}}},
        {"would_import wins even when null",
         R"({"clients": {"a": {"would_import": null, "numbers": ["+1555"]}}})",
         {true, {site(u"a"_s, 0, 0)}}},
        {"huge counts are held to int",
         R"({"clients": {"a": {"imported": 1e300}, "b": {"imported": 5}}})",
         {true, {site(u"a"_s, 2147483647, 0), site(u"b"_s, 5, 0)}}},
    };
    for (const Case &c : cases) {
        // Adds the case's name to a failure, which would otherwise show two reports without saying
        // which input produced them.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reportOf(c.json), c.expected);
    }
    // The sum is held to the int range as well: 2147483647 from "a" plus 5 from "b" stays
    // 2147483647, where plain int addition would overflow.
    EXPECT_EQ(reportOf(R"({"clients": {"a": {"imported": 1e300}, "b": {"imported": 5}}})").totalImported(),
              2147483647);
    EXPECT_EQ(reportOf(kPreview).totalImported(), 2);
}

TEST(ImportPhonesReportReading, KeepsTheSitesInTheOrderOfTheAnswer)
{
    // Built to mislead a simple scan of the text: a key with an escaped quote, a string value
    // holding braces, a comma and a quote, and nested objects in a list. "beta" sits under another
    // member and must not turn up among the sites.
    const ImportPhonesReport report = reportOf(
        R"({"clients": {"zeta": {"imported": 1}, "x\"y": {"note": "}{,\"", "list": [{"a": []}]}, "alpha": {}},
            "other": {"beta": {}}})");
    QStringList slugs;
    for (const ImportPhonesSite &s : report.sites)
        slugs << s.slug;
    EXPECT_EQ(slugs, (QStringList{u"zeta"_s, u"x\"y"_s, u"alpha"_s}));

    // Qt's reader keeps the last of repeated members; the order follows it.
    EXPECT_EQ(jsonMemberKeysInOrder(R"({"clients": {"a": 1}, "clients": {"c": 1, "b": 2, "c": 3}})", u"clients"_s),
              (QStringList{u"c"_s, u"b"_s}));
    EXPECT_EQ(jsonMemberKeysInOrder(R"({"clients": {"\u00e9t\u00e9": 1, "b": 2}})", u"clients"_s),
              (QStringList{QString::fromUtf8("\xc3\xa9t\xc3\xa9"), u"b"_s}));
    // Text it cannot follow gives no order; the sites then come by key.
    EXPECT_TRUE(jsonMemberKeysInOrder(R"({"clients": {"b": 1, )", u"clients"_s).isEmpty());
    // Here "clients" is an element of an array and not a member of an object, so there are no keys
    // to give.
    EXPECT_TRUE(jsonMemberKeysInOrder(R"(["clients"])", u"clients"_s).isEmpty());
    // A QJsonObject no longer knows the order of the text and keeps its keys sorted, so "a" comes
    // first although "b" was written first.
    EXPECT_EQ(ImportPhonesReport::fromJson(QJsonDocument::fromJson(R"({"clients": {"b": {}, "a": {}}})").object())
                  .sites.first()
                  .slug,
              u"a"_s);
}

TEST(ImportPhonesTexts, Counts)
{
    // The flag changes the wording of the first count alone, "to import" or "imported". The last
    // count is the length of the unmatched list, here one name.
    EXPECT_EQ(importPhonesCounts(site(u"a"_s, 2, 1, {u"kim"_s}), true),
              u"2 to import \u00B7 1 already set \u00B7 1 not matched"_s);
    EXPECT_EQ(importPhonesCounts(site(u"a"_s, 0, 0), false), u"0 imported \u00B7 0 already set \u00B7 0 not matched"_s);
}

TEST(ImportPhonesTexts, SiteErrors)
{
    // Used when the error gives nothing fit to show: no text at all, or a code without a sentence
    // of its own.
    const QString generic = u"Couldn't check this site. Try again in a minute."_s;
    // A text made like a code, in lower case without spaces, is not shown to the person. The
    // capital in "Upstream_unavailable" makes it count as a message, so it is quoted as sent. A
    // full stop is added unless the text already ends in one, or in a question or exclamation
    // mark.
    const QList<std::pair<QString, QString>> cases{
        {u"upstream_unavailable"_s,
         u"Couldn't check this site. The site's on-call service didn't answer. Try again in a minute."_s},
        {u" upstream_unavailable "_s,
         u"Couldn't check this site. The site's on-call service didn't answer. Try again in a minute."_s},
        {u"oncall.read:timeout-2"_s, generic},
        {QString(), generic},
        {u"Token expired"_s, u"Couldn't check this site. Token expired."_s},
        {u"Is the service up?"_s, u"Couldn't check this site. Is the service up?"_s},
        {u"Gone!"_s, u"Couldn't check this site. Gone!"_s},
        {u"Rate limited."_s, u"Couldn't check this site. Rate limited."_s},
        {u"Upstream_unavailable"_s, u"Couldn't check this site. Upstream_unavailable."_s},
    };
    for (const auto &[error, expected] : cases)
        EXPECT_EQ(importPhonesSiteError(error), expected) << error.toStdString();
}

TEST(ImportPhonesTexts, Lead)
{
    // The number is the total over the sites, and a site with an error still adds its count: 2 and
    // 1 give 3. One takes the singular, and zero has a sentence of its own for the preview and for
    // the finished import.
    const QList<std::pair<ImportPhonesReport, QString>> cases{
        {{true, {site(u"a"_s, 1, 0)}},
         u"Nothing has been written yet. 1 number would be imported. Existing numbers are left as they are."_s},
        {{true, {site(u"a"_s, 2, 0), site(u"b"_s, 1, 0, {}, {}, u"x"_s)}},
         u"Nothing has been written yet. 3 numbers would be imported. Existing numbers are left as they are."_s},
        {{true, {site(u"a"_s, 0, 4)}}, u"Nothing to import: everyone with a verified on-call number already has one."_s},
        {{false, {site(u"a"_s, 1, 0)}}, u"Done. 1 number imported. Existing numbers were left as they were."_s},
        {{false, {site(u"a"_s, 5, 0)}}, u"Done. 5 numbers imported. Existing numbers were left as they were."_s},
        {{false, {}}, u"Done. No new numbers were needed."_s},
    };
    for (const auto &[report, expected] : cases)
        EXPECT_EQ(importPhonesLead(report), expected);
}

namespace {

// Puts the flow and the client on a real HTTP client that talks to the fake server, with the
// claims under the test's control. Answers come through the event loop, so tests wait for a state
// or settle before they check.
class ImportPhones : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.installAsDefault();
        // Listening comes before the client is made, because the client is given the server's base
        // address.
        ASSERT_TRUE(server.listen());
        // The retry interceptor is installed so that the check for a write sent only once means
        // something: without it nothing could resend.
        http = HttpClient::create(server.baseUrl().toString(), {5'000, 5'000, 5'000},
                                  {std::make_shared<RetryInterceptor>(clock)}, clock);
        claims.superAdmin = true;
        // The claims override reads the fixture's field each time it is evaluated, so a test can
        // change the field and invalidate the provider to get new claims.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanHttpProvider, http),
            overrideWith(realClaimsProvider, [this](Ref &) { return std::optional<FlClaims>(claims); }),
        });
        // Counts the flow's change notices, which lets a test prove that a late answer caused
        // none.
        flow = std::make_unique<ImportPhonesFlow>([this] { ++changes; });
    }
    // The flow goes first, so answers let go here find no sheet to report to. Held answers are
    // then released and settled while the container still exists, and the second settling runs
    // whatever disposing the container leaves queued.
    void TearDown() override
    {
        flow.reset();
        server.releaseHeld();
        korvo::testing::settleUntilQuiet();
        container->dispose();
        korvo::testing::settleUntilQuiet();
    }

    // Method and query in one string, in the order received. Comparing the list checks the flag,
    // the order and the number of calls together, and requests to other paths are left out.
    [[nodiscard]] QStringList imports() const
    {
        QStringList out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.path == u"/admin/security/import-phones"_s)
                out << QString::fromLatin1(r.method) + u' ' + r.query.toString();
        }
        return out;
    }
    // The buttons the sheet offers, "label" or "label (busy)" when disabled.
    [[nodiscard]] static QStringList buttonsOf(const ImportPhonesSheetView &view)
    {
        // The order of the checks is the order in the expected lists. "Done" never gets the busy
        // mark, even if the view is busy.
        QStringList out;
        const QString busy = view.busy ? u" (busy)"_s : QString();
        if (view.closeShown)
            out << view.closeLabel + busy;
        if (view.retryShown)
            out << u"Try again"_s + busy;
        if (view.importShown)
            out << u"Import"_s + busy;
        if (view.doneShown)
            out << u"Done"_s;
        return out;
    }
    // The sites supply display names for the rows; null passes none. The view is worked out anew
    // from the flow's present state on each call, so an earlier result does not change later.
    [[nodiscard]] ImportPhonesSheetView view(const QList<Site> *sites = nullptr) const
    {
        return importPhonesSheetView(flow->state(), sites);
    }
    static void settle() { korvo::testing::settleUntilQuiet(); }

    // Declared ahead of the HTTP client that is built with it, and so destroyed after it.
    korvo::testing::VirtualClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)};
    FakeHttpServer server;
    std::shared_ptr<HttpClient> http;
    FlClaims claims;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<ImportPhonesFlow> flow;
    int changes = 0;
};

} // namespace

TEST_F(ImportPhones, ClientPostsTheFlagWithoutABodyAndSendsOnce)
{
    // The client comes from the container, so the provider's wiring to the overridden HTTP client
    // is tested along with the call.
    server.on("POST", u"/admin/security/import-phones"_s, always(200, kPreview));
    const std::shared_ptr<TolvanAdminClient> client = container->read(tolvanAdminClientProvider);
    const ImportPhonesReport preview = runTask(client->importPhones(true));
    EXPECT_TRUE(preview.dryRun);
    // Fatal, since the next lines index both sites.
    ASSERT_EQ(preview.sites.size(), 2);
    EXPECT_EQ(preview.sites[0].slug, u"north"_s); // the answer's order, not the keys'
    EXPECT_EQ(preview.sites[1].numbers, (QStringList{u"+15550101"_s, u"+15550102"_s}));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests().first().body.isEmpty());

    // An empty answer to the import reads as a dry run with no sites.
    server.on("POST", u"/admin/security/import-phones"_s, always(200, ""));
    EXPECT_EQ(runTask(client->importPhones(false)), (ImportPhonesReport{true, {}}));
    EXPECT_EQ(imports(), (QStringList{u"POST dry_run=true"_s, u"POST dry_run=false"_s}));

    // A failing write is not sent again by the transport, and arrives mapped.
    server.clearRequests();
    // Answers 503 however often it is asked, so a resent request would be recorded and show as a
    // second entry in the list below.
    server.on("POST", u"/admin/security/import-phones"_s, always(503, R"({"detail": "busy"})"));
    EXPECT_TRUE(korvo::testing::failureOf<ApiException>(client->importPhones(false)).has_value());
    // With the server closed the call fails before any status exists, which is a different
    // exception from the 503. That request is never recorded, so the final list holds the failed
    // import alone.
    server.close();
    EXPECT_TRUE(korvo::testing::failureOf<NetworkException>(client->importPhones(true)).has_value());
    EXPECT_EQ(imports(), QStringList{u"POST dry_run=false"_s});
}

TEST_F(ImportPhones, PreviewThenImportThenDone)
{
    // Answers by the flag, so a flow that sent the wrong one would show the wrong wording.
    server.on("POST", u"/admin/security/import-phones"_s, [](const RecordedRequest &r) {
        return answer(200, r.query.queryItemValue(u"dry_run"_s) == u"true"_s ? kPreview : kImported);
    });
    // Before the first answer: the spinner and "Close", disabled.
    EXPECT_TRUE(view().checking);
    // Holding the answer keeps the flow between request and reply, where the busy state can be
    // looked at without depending on timing.
    server.setHoldAnswers(true);
    flow->preview(*container);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(view().checking);
    EXPECT_EQ(buttonsOf(view()), QStringList{u"Close (busy)"_s});
    server.releaseHeld();
    server.setHoldAnswers(false);
    korvo::testing::waitUntil([&] { return !flow->state().busy; }, u"the preview"_s);

    // Names "mill" only, so one row shows a display name and "north" falls back to its slug.
    const QList<Site> sites{{u"Mill Road"_s, u"mill"_s}};
    ImportPhonesSheetView shown = view(&sites);
    EXPECT_FALSE(shown.checking);
    EXPECT_EQ(shown.lead,
              u"Nothing has been written yet. 2 numbers would be imported. Existing numbers are left as they are."_s);
    EXPECT_EQ(buttonsOf(shown), (QStringList{u"Cancel"_s, u"Import"_s}));
    ASSERT_EQ(shown.rows.size(), 2);
    // The whole row is compared: its item name is made from the slug, the subtitle has just the
    // counts because both lists are empty, and there is neither a status text nor an error mark.
    EXPECT_EQ(shown.rows[0], (ImportPhonesSiteRow{u"import-phones-site-north"_s, u"north"_s,
                                                  u"0 to import \u00B7 3 already set \u00B7 0 not matched"_s, {}, false}));
    EXPECT_EQ(shown.rows[1].title, u"Mill Road"_s);
    // Up to three lines: the counts, then the numbers, then the names without a match.
    EXPECT_EQ(shown.rows[1].subtitle, u"2 to import \u00B7 1 already set \u00B7 1 not matched\n+15550101, +15550102\n"
                                      u"No matching sign-in: ops-bot"_s);

    // Importing: the preview stays, Import shows busy; a second tap sends nothing.
    server.setHoldAnswers(true);
    flow->runImport(*container);
    // Called before the loop has turned, so the flow must have marked itself busy within the first
    // call.
    flow->runImport(*container);
    // The server's count includes the preview, so the second request is the import.
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(view().lead, shown.lead);
    EXPECT_EQ(buttonsOf(view()), (QStringList{u"Cancel (busy)"_s, u"Import (busy)"_s}));
    server.releaseHeld();
    server.setHoldAnswers(false);
    korvo::testing::waitUntil([&] { return !flow->state().busy; }, u"the import"_s);
    // Gives a stray second import time to arrive before the requests are counted.
    settle();

    EXPECT_EQ(view().lead, u"Done. 2 numbers imported. Existing numbers were left as they were."_s);
    EXPECT_EQ(buttonsOf(view()), QStringList{u"Done"_s});
    EXPECT_EQ(view(&sites).rows[1].subtitle,
              u"2 imported \u00B7 1 already set \u00B7 1 not matched\n+15550101, +15550102\nNo matching sign-in: ops-bot"_s);
    EXPECT_EQ(imports(), (QStringList{u"POST dry_run=true"_s, u"POST dry_run=false"_s}));
    // After the import nothing more is sent.
    flow->runImport(*container);
    settle();
    // Still the preview and one import: a finished report is not a preview that can be imported.
    EXPECT_EQ(imports().size(), 2);
}

TEST_F(ImportPhones, AFailedPreviewOffersTryAgainAndAFailedImportKeepsThePreview)
{
    server.enqueue("POST", u"/admin/security/import-phones"_s, answer(403, R"({"detail": "nope"})"));
    flow->preview(*container);
    korvo::testing::waitUntil([&] { return !flow->state().busy; }, u"the preview"_s);
    // The sentence is chosen for the 403; the "nope" in the answer's detail is not shown.
    EXPECT_EQ(view().failure, u"You do not have permission to do that."_s);
    EXPECT_FALSE(view().checking);
    EXPECT_TRUE(view().lead.isEmpty());
    EXPECT_EQ(buttonsOf(view()), (QStringList{u"Close"_s, u"Try again"_s}));

    // Try again: the failure goes at once, the spinner is back.
    server.on("POST", u"/admin/security/import-phones"_s, always(200, kPreview));
    server.setHoldAnswers(true);
    // The checks that follow run without settling, so the old failure must be dropped inside this
    // call and not when the answer comes.
    flow->preview(*container);
    EXPECT_TRUE(view().failure.isEmpty());
    EXPECT_TRUE(view().checking);
    server.releaseHeld();
    server.setHoldAnswers(false);
    korvo::testing::waitUntil([&] { return !flow->state().busy; }, u"the second preview"_s);
    EXPECT_EQ(buttonsOf(view()), (QStringList{u"Cancel"_s, u"Import"_s}));

    // The import fails for want of a connection: the preview stays, Import is offered again.
    server.close();
    flow->runImport(*container);
    korvo::testing::waitUntil([&] { return !flow->state().busy; }, u"the import"_s);
    // Failure and preview stand side by side here. After a failed preview there was no report to
    // keep, which is why that case offered "Try again" and this one offers "Import" again.
    EXPECT_EQ(view().failure, u"Check your connection and try again."_s);
    EXPECT_TRUE(view().lead.startsWith(u"Nothing has been written yet."_s));
    EXPECT_EQ(buttonsOf(view()), (QStringList{u"Cancel"_s, u"Import"_s}));
    EXPECT_EQ(view().rows.size(), 2);
}

TEST_F(ImportPhones, SitesThatCouldNotBeReadAndNothingToImport)
{
    // The site's object holds nothing but an error, so its counts are zero and the total to import
    // is too.
    server.enqueue("POST", u"/admin/security/import-phones"_s,
                   answer(200, R"({"dry_run": true, "clients": {
                       "mill": {"error": {"code": "upstream_unavailable"}}}})"));
    flow->preview(*container);
    korvo::testing::waitUntil([&] { return !flow->state().busy; }, u"the preview"_s);
    // The site stands with its reason and "Not checked"; nothing to import.
    const QList<Site> sites{{u"Mill Road"_s, u"mill"_s}};
    // The error sentence takes the place of the counts, and the last field marks the row as
    // failed.
    EXPECT_EQ(view(&sites).rows,
              (QList<ImportPhonesSiteRow>{
                  {u"import-phones-site-mill"_s, u"Mill Road"_s,
                   u"Couldn't check this site. The site's on-call service didn't answer. Try again in a minute."_s,
                   u"Not checked"_s, true}}));
    // With a total of zero "Import" is not offered, though the preview itself succeeded.
    EXPECT_EQ(buttonsOf(view()), QStringList{u"Cancel"_s});

    // A second flow on the same container and server starts with a state of its own, so the first
    // sheet's report does not show in it.
    ImportPhonesFlow second([] {});
    server.enqueue("POST", u"/admin/security/import-phones"_s,
                   answer(200, R"({"dry_run": true, "clients": {"a": {"skipped_existing": 2}, "b": {}}})"));
    second.preview(*container);
    korvo::testing::waitUntil([&] { return !second.state().busy; }, u"the preview"_s);
    const ImportPhonesSheetView nothing = importPhonesSheetView(second.state(), nullptr);
    EXPECT_EQ(nothing.lead, u"Nothing to import: everyone with a verified on-call number already has one."_s);
    EXPECT_EQ(buttonsOf(nothing), QStringList{u"Cancel"_s});
    EXPECT_EQ(nothing.rows[1].subtitle, u"0 to import \u00B7 0 already set \u00B7 0 not matched"_s);
    // Called although the button is not offered: the flow itself must refuse when there is nothing
    // to import. The two requests counted below are the two previews.
    second.runImport(*container);
    settle();
    EXPECT_EQ(imports().size(), 2);
}

TEST_F(ImportPhones, AnAnswerAfterTheSheetClosedIsDropped)
{
    server.on("POST", u"/admin/security/import-phones"_s, always(200, kPreview));
    server.setHoldAnswers(true);
    flow->preview(*container);
    ASSERT_TRUE(server.waitForRequests(1));
    // Taken after the preview has started, so the notice for going busy is already counted and any
    // further one would come from the late answer.
    const int before = changes;
    const ImportPhonesSheetState held = flow->state();
    flow->close();
    server.releaseHeld();
    settle();
    EXPECT_EQ(changes, before);
    EXPECT_EQ(flow->state(), held);
    // The state is left as it was at closing, so busy stays on for good. A closed flow cannot be
    // used again; a new sheet needs a new flow.
    EXPECT_TRUE(flow->state().busy);
    EXPECT_FALSE(flow->state().report);
    // A closed sheet starts nothing.
    flow->preview(*container);
    settle();
    EXPECT_EQ(imports().size(), 1);

    // The same when the flow itself is gone before the answer.
    server.setHoldAnswers(true);
    int heard = 0;
    auto gone = std::make_unique<ImportPhonesFlow>([&heard] { ++heard; });
    gone->preview(*container);
    // One request from the closed flow and one from this one. Waiting for it makes sure the flow
    // is destroyed with its request under way.
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(heard, 1); // busy on, at once
    gone.reset();
    server.releaseHeld();
    settle();
    // The answer arrived after the flow was destroyed and must not reach its callback.
    EXPECT_EQ(heard, 1);
}

TEST_F(ImportPhones, OfferedToASuperAdminUntilAViewAsSessionStarts)
{
    std::optional<bool> visible;
    // The subscription is kept to the end of the test so that changes go on arriving. The last
    // argument delivers the present value at once, which is why the next check needs no settling.
    const Subscription kept = container->listen(importPhonesVisibleProvider, [&](bool v) { visible = v; }, true);
    EXPECT_EQ(visible, true);

    ActingAs session;
    session.username = u"ann"_s;
    container->read(actingAsProvider.notifier()).adopt(session);
    settle();
    EXPECT_EQ(visible, false);
    // The staff member's own claims decide, not the viewed user's.
    EXPECT_TRUE(container->read(realSuperAdminProvider));

    // Ending the session brings the section back without any change to the claims.
    container->read(actingAsProvider.notifier()).stop();
    settle();
    EXPECT_EQ(visible, true);

    claims.superAdmin = false;
    // Changing the field alone goes unnoticed by the container; invalidating makes the override
    // run again and read it.
    container->invalidate(realClaimsProvider);
    settle();
    EXPECT_EQ(visible, false);

    const SettingsSection section = importPhonesSection();
    EXPECT_EQ(section.id, u"import-phones"_s);
    EXPECT_EQ(section.icon, char32_t(0xE163));
    EXPECT_EQ(section.group, SettingsGroup::adminTools);
    EXPECT_EQ(section.position, 2);
    // Compares addresses: the section points at the very provider listened to above, so those
    // results hold for the section too.
    EXPECT_EQ(section.visible, &importPhonesVisibleProvider);
    ASSERT_EQ(section.blocks.size(), 1);
    EXPECT_EQ(section.blocks.first().column, SettingsColumn::start);
}
