// The phone import section's card in a window under the offscreen platform,
// with the app's own modals, against a backend on loopback: a person opens
// the sheet from the row, imports and closes it; closes it while the preview
// is still on its way; and the sheet goes when a view-as session starts.
#include "clock/virtualclock.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/providers.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "data/sites/clientsprovider.h"
#include "domain/entities/flclaims.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::FakeHttpServer;
using korvo::testing::RecordedRequest;
using korvo::testing::answer;
using korvo::testing::spinUntil;

namespace {

// The preview adds up to one number: mill would import 1, and north has 0 with an error of its
// own. The error belongs to one site, so the answer as a whole still succeeds.
const char *kPreview = R"({"dry_run": true, "clients": {
    "mill": {"imported": 1, "skipped_existing": 2, "unmapped": ["ops-bot"], "would_import": ["+15550101"]},
    "north": {"imported": 0, "skipped_existing": 0, "error": {"code": "upstream_unavailable"}}}})";
// The counts are those of the preview. What differs is dry_run, which is false, and the list of
// numbers, which is under "numbers" and not "would_import".
const char *kImported = R"({"dry_run": false, "clients": {
    "mill": {"imported": 1, "skipped_existing": 2, "unmapped": ["ops-bot"], "numbers": ["+15550101"]},
    "north": {"imported": 0, "skipped_existing": 0, "error": {"code": "upstream_unavailable"}}}})";

// Shows only the card and a modal host, not the whole app. The views read everything from a
// container built in SetUp, and the tests judge them by what is visible and by the requests the
// server has recorded.
class ImportPhonesViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server has to listen before its base URL is read for the client below.
        ASSERT_TRUE(server.listen());
        // Any other path gets a 404, so a stray request fails visibly. Only dry_run=false gets the
        // import answer, and a request without the parameter is answered as a preview.
        server.setFallback([](const RecordedRequest &r) {
            if (r.path != u"/admin/security/import-phones"_s)
                return answer(404, R"({"detail": "not found"})");
            return answer(200, r.query.queryItemValue(u"dry_run"_s) == u"false"_s ? kImported : kPreview);
        });
        // Timeouts run on the virtual clock, so holding an answer back does not use up the
        // client's time limit while the test waits.
        http = HttpClient::create(server.baseUrl().toString(), {5'000, 5'000, 5'000}, {}, *clock);
        FlClaims admin;
        admin.superAdmin = true;
        // Only mill has a name here. The backend also reports north, whose row then has to fall
        // back to its slug.
        const QList<Site> sites{{u"Mill Road"_s, u"mill"_s}};
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanHttpProvider, http),
            overrideWithValue(realClaimsProvider, std::optional<FlClaims>(admin)),
            overrideWith(clientsProvider, [sites](Ref) -> QCoro::Task<QList<Site>> { co_return sites; }),
            overrideClock(clock),
        });
        attachContainer(&qml.engine, container.get());
        qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    }
    void TearDown() override
    {
        // The views are cleared before the held answers are released, so a late answer finds no
        // sheet. The settle lets those requests end before the container is detached and disposed,
        // and the last one runs whatever the disposal sets off.
        qml.clear();
        server.releaseHeld();
        korvo::testing::settleUntilQuiet();
        attachContainer(&qml.engine, nullptr);
        container->dispose();
        korvo::testing::settleUntilQuiet();
    }

    // The card keeps 16 on either side, so a window of 420 gives a card of 388. The modal host is
    // declared last and fills the window, which puts the sheet above the card.
    void showCard(int width)
    {
        ASSERT_TRUE(qml.showSource(R"(import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Admin
Rectangle {
    color: Fernlo.colors.background
    ImportPhonesBlock { x: 16; y: 16; width: parent.width - 32 }
    // As the app root holds it: sheets and dialogs over everything.
    ModalHost { anchors.fill: parent }
})", QSize(width, 900), {}, QUrl(u"qrc:/test/importphones.qml"_s)));
    }
    [[nodiscard]] QQuickItem *visible(const QString &name) const { return qml.visibleItem(name); }
    // Returns false when the item does not turn up in time, so callers wrap it in ASSERT_TRUE to
    // stop the test there.
    bool waitVisible(const QString &name) { return spinUntil([&] { return visible(name) != nullptr; }); }
    bool waitGone(const QString &name) { return spinUntil([&] { return visible(name) == nullptr; }); }
    // An item that is not visible yields an empty string, so the comparison fails without touching
    // a null pointer.
    [[nodiscard]] QString property(const QString &name, const char *key) const
    {
        QQuickItem *item = visible(name);
        return item ? item->property(key).toString() : QString();
    }
    // Lists the query of each recorded request, whatever its path, in order of arrival. An
    // unexpected request therefore breaks the comparison too.
    [[nodiscard]] QStringList imports() const
    {
        QStringList out;
        for (const RecordedRequest &r : server.requests())
            out << r.query.toString();
        return out;
    }

    // Declared first and so destroyed last, after the client and the container that were given it.
    std::shared_ptr<korvo::testing::VirtualClock> clock =
        std::make_shared<korvo::testing::VirtualClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    FakeHttpServer server;
    std::shared_ptr<HttpClient> http;
    std::unique_ptr<ProviderContainer> container;
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

} // namespace

TEST_F(ImportPhonesViews, OpenThePreviewImportThenDone)
{
    showCard(420);
    EXPECT_EQ(property(u"import-phones-row"_s, "title"), u"Import on-call phone numbers"_s);
    EXPECT_TRUE(imports().isEmpty()) << "nothing is asked before the row is pressed";
    // The card starts at 16,16, so a pointer at 1,1 is off the row and no hover state gets into
    // the picture.
    qml.hover(QPointF(1, 1));
    qml.picture(u"admin"_s, u"import-phones-card-dark"_s, ds::AppearanceMode::dark);

    qml.click(u"import-phones-row"_s);
    // The import button stands for a finished preview: while the answer is on its way the sheet
    // shows its checking state.
    ASSERT_TRUE(waitVisible(u"import-phones-import"_s));
    EXPECT_EQ(property(u"import-phones-lead"_s, "text"),
              u"Nothing has been written yet. 1 number would be imported. Existing numbers are left as they are."_s);
    EXPECT_EQ(property(u"import-phones-site-mill"_s, "title"), u"Mill Road"_s);
    // The slug serves as the title because the list of sites has no entry for north, and its error
    // shows as "Not checked" in place of a count.
    EXPECT_EQ(property(u"import-phones-site-north"_s, "title"), u"north"_s);
    EXPECT_EQ(property(u"import-phones-site-north"_s, "value"), u"Not checked"_s);
    EXPECT_EQ(property(u"import-phones-close"_s, "label"), u"Cancel"_s);
    EXPECT_FALSE(visible(u"import-phones-done"_s));
    // An error at one site does not make the preview a failed one, so there is nothing to retry.
    EXPECT_FALSE(visible(u"import-phones-retry"_s));
    qml.hover(QPointF(1, 1));
    qml.picture(u"admin"_s, u"import-phones-preview-narrow-dark"_s, ds::AppearanceMode::dark);

    qml.click(u"import-phones-import"_s);
    ASSERT_TRUE(waitVisible(u"import-phones-done"_s));
    EXPECT_EQ(property(u"import-phones-lead"_s, "text"),
              u"Done. 1 number imported. Existing numbers were left as they were."_s);
    EXPECT_FALSE(visible(u"import-phones-import"_s));
    EXPECT_FALSE(visible(u"import-phones-close"_s));
    // One preview and then one write, each sent once.
    EXPECT_EQ(imports(), (QStringList{u"dry_run=true"_s, u"dry_run=false"_s}));

    qml.click(u"import-phones-done"_s);
    ASSERT_TRUE(waitGone(u"import-phones-sheet"_s));
    korvo::testing::settleUntilQuiet();
    // Still two after everything has settled, so closing the sheet asks the backend for nothing
    // more.
    EXPECT_EQ(imports().size(), 2);
}

TEST_F(ImportPhonesViews, ClosedWhileCheckingThenOpenedAgain)
{
    showCard(900);
    // Holding starts before the tap, otherwise the preview could be answered before the checking
    // state is seen.
    server.setHoldAnswers(true);
    qml.click(u"import-phones-row"_s);
    ASSERT_TRUE(waitVisible(u"import-phones-checking"_s));
    // Makes sure the request has reached the server, so that Escape really closes the sheet with
    // an answer outstanding.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_FALSE(visible(u"import-phones-close"_s)->isEnabled()) << "Close waits while busy";
    qml.hover(QPointF(1, 1));
    qml.picture(u"admin"_s, u"import-phones-checking-wide-light"_s, ds::AppearanceMode::light);

    // Escape closes the sheet although its Close button is disabled at this moment.
    QTest::keyClick(qml.window.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitGone(u"import-phones-sheet"_s));
    // The answer now arrives for a sheet that is gone. Holding is also switched off, or the next
    // preview would wait as well.
    server.releaseHeld();
    server.setHoldAnswers(false);
    korvo::testing::settleUntilQuiet();
    EXPECT_FALSE(visible(u"import-phones-sheet"_s)) << "the late answer opens nothing";

    // Each opening starts over with a new preview.
    qml.click(u"import-phones-row"_s);
    ASSERT_TRUE(waitVisible(u"import-phones-import"_s));
    // Two previews and no write: the second opening did not reuse the first answer.
    EXPECT_EQ(imports(), (QStringList{u"dry_run=true"_s, u"dry_run=true"_s}));
}

TEST_F(ImportPhonesViews, TheSheetGoesWhenAViewAsSessionStarts)
{
    showCard(420);
    qml.click(u"import-phones-row"_s);
    // Waits for the preview to be read, so the sheet is idle and only the new session can be what
    // closes it.
    ASSERT_TRUE(waitVisible(u"import-phones-import"_s));
    ActingAs session;
    session.username = u"ann"_s;
    // The session is put straight into the state without asking the backend, so the preview stays
    // the only request in the list checked below.
    container->read(actingAsProvider.notifier()).adopt(session);
    ASSERT_TRUE(waitGone(u"import-phones-sheet"_s));
    EXPECT_EQ(imports(), QStringList{u"dry_run=true"_s});
}
