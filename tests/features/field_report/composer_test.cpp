// The report composer: what it shows for each state, how a send goes
// (the view-as gate, the marks burnt in, filing through the outbox), and the
// composer as a person uses it over a window against a fake backend: the
// picture taken first, the form filled with keys alone, the receipt of a
// sent, a queued, a duplicate and a refused report; then a report filed
// while offline that reaches the backend once after a restart and shows in
// the user's list.
#include "reportcapturerig.h"

#include "core/config/preferencestore.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "domain/session/actingas.h"
#include "domain/session/actinggate.h"
#include "domain/session/sessionstate.h"
#include "features/field_report/state/myreports.h"
#include "features/field_report/state/reportboundary.h"
#include "features/field_report/state/reportcomposer.h"
#include "features/field_report/state/reportoutboxsync.h"
#include "features/field_report/ui/fieldreportcomposer.h"
#include "features/field_report/ui/reportthumbnail.h"
#include "features/field_report/ui/showfieldreport.h"
#include "http/fakehttpserver.h"
#include "modal/modalshell.h"
#include "qml/qmlfixture.h"
#include "ui/viewmodel/containerscope.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// A picture of one colour, so that a single pixel tells whether a place has been changed.
QByteArray pngOf(QSize size, QColor fill)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(fill);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One healthy panel, and on request a failing second one, which is what changes the suggested
// category. Id and time are fixed, so reports differ only in what a test sets.
FieldReport capturedReport(bool failingPanel = false)
{
    FieldReport report;
    report.reportId = u"8d3c1e52-0f4b-4e8e-9a57-1d1f3f2a6b10"_s;
    report.capturedAt = QDateTime(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC);
    ReportPanel ok;
    ok.panelId = 1;
    ok.state = ReportPanelState::ok;
    report.page.panels.append(ok);
    if (failingPanel) {
        ReportPanel failed = ok;
        failed.panelId = 2;
        failed.state = ReportPanelState::error;
        report.page.panels.append(failed);
    }
    return report;
}

} // namespace

TEST(ComposerTexts, CategorySuggestionReceiptsAndFooter)
{
    EXPECT_EQ(suggestedCategory(capturedReport()), ReportCategory::other);
    EXPECT_EQ(suggestedCategory(capturedReport(true)), ReportCategory::wontLoad);

    const QString queued = u"There is no connection right now, so it is queued. It sends itself as soon as you are "
                           u"back online — you can close the app."_s;
    const QString filed = u"Filed with the Fernlo software team. Everything about that screen went with it."_s;
    const QString posted = u"Filed with the Fernlo software team and posted to #korvo. Everything about that "
                           u"screen went with it."_s;
    const QString again = u"This one had already reached us — no second copy was made."_s;
    ReportReceipt withId{u"r1"_s, 42, u"FR-42"_s, false, false};
    ReportReceipt withoutId{u"r1"_s, std::nullopt, std::nullopt, false, false};
    ReportReceipt postedAgain{u"r1"_s, 42, u"FR-42"_s, true, true};
    // The heading is the human id when the receipt has one, else "Saved on this device". The line
    // below it depends on whether there is a receipt at all: without one the report is queued,
    // with one it is filed, even when the ids are missing.
    const struct {
        std::optional<ReportReceipt> receipt;
        ComposerReceiptText text;
    } cases[] = {
        {std::nullopt, {u"Saved on this device"_s, queued, std::nullopt}},
        {withId, {u"FR-42"_s, filed, std::nullopt}},
        {withoutId, {u"Saved on this device"_s, filed, std::nullopt}},
        {postedAgain, {u"FR-42"_s, posted, again}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(composerReceiptText(c.receipt), c.text) << c.text.heading.toStdString();

    ComposerState state;
    EXPECT_EQ(composerTexts(state).footerLabel, u"Send report"_s);
    EXPECT_FALSE(state.canSend()) << "nothing to send while the screen is read";
    // captured() returns the next state and also sets the category suggested by the report, here
    // because of the failing panel.
    state = state.captured(capturedReport(true));
    EXPECT_EQ(state.category, ReportCategory::wontLoad);
    EXPECT_TRUE(state.canSend());
    // Once the report is there the phase stays ready, so a failure that arrives afterwards cannot
    // take the form away.
    EXPECT_EQ(state.captureFailed().phase, ComposerState::Phase::ready) << "a late failure changes nothing";
    state.sending = true;
    EXPECT_EQ(composerTexts(state).footerLabel, u"Sending…"_s);
    EXPECT_FALSE(state.canSend());
    // The sending flag is still set from above, so this also shows that the sent phase goes before
    // it in the footer: "Done", not "Sending…".
    state.phase = ComposerState::Phase::sent;
    EXPECT_EQ(composerTexts(state).title, u"Report filed"_s);
    EXPECT_EQ(composerTexts(state).footerLabel, u"Done"_s);

    FileOutcome refused{FileOutcome::Kind::refused, std::nullopt, 422, u"screenshot too large"_s};
    EXPECT_EQ(composerRefusalText(refused),
              u"The Fernlo software team’s server refused this report, so it was not saved. screenshot too large"_s);
    // Without a detail from the server the text falls back to the status code.
    refused.detail.clear();
    EXPECT_TRUE(composerRefusalText(refused).endsWith(u"HTTP 422"_s));
}

TEST(ComposerTexts, DialogSizeByWindowWidthAndTheThumbnailsCoverFromTheTop)
{
    // An empty size below 600 means that no dialog is used. Both limits belong to the wider side:
    // 600 already gives 560 and 1200 already gives 680.
    const struct {
        double width;
        QSizeF size;
    } sizes[] = {{599, {}}, {600, {560, 760}}, {1199, {560, 760}}, {1200, {680, 760}}};
    for (const auto &c : sizes)
        EXPECT_EQ(composerDialogSize(c.width), c.size) << c.width;

    // A tall picture keeps its top; a wide one its middle.
    EXPECT_EQ(fieldreportui::coverTopSource({960, 2000}, {96, 68}), QRectF(0, 0, 960, 680));
    // The source is the largest part with the thumbnail's proportions, here 960 by 680 for 96 by
    // 68. Of 1920 pixels of width 960 are left over, 480 on each side. The tall picture above
    // loses its 1320 surplus rows at the bottom alone.
    EXPECT_EQ(fieldreportui::coverTopSource({1920, 680}, {96, 68}), QRectF(480, 0, 960, 680));
    // A picture without width gives an empty source rectangle.
    EXPECT_TRUE(fieldreportui::coverTopSource({0, 10}, {96, 68}).isEmpty());
}

namespace {

// The id in it is fixed and does not follow the report posted. The tests recognise this answer by
// the heading FR-42.
const QByteArray kComposerReceipt = R"({"reportId":"r1","taskNumber":42,"humanId":"FR-42","slackPosted":false,"duplicate":false})";

// The real session as the outbox sees it.
class ComposerSession : public Notifier<AsyncValue<AuthState>> {
public:
    // The session is there as data on the first read, so no test has to wait for a sign-in.
    AsyncValue<AuthState> build() override
    {
        Authenticated session;
        session.sub = u"user-a"_s;
        session.email = u"a@example.com"_s;
        return AsyncValue<AuthState>::data(session);
    }
};
const NotifierProvider<ComposerSession> composerSessionProvider(u"composerSessionProvider"_s, KeepAlive);

// Everything belonging to one run of the app is made by build() and taken down by TearDown(),
// which tests also call themselves to begin again. The server and the preference directory stay
// for the whole test, which is what makes a restart possible.
class ComposerUi : public ::testing::Test {
protected:
    // Starts just the server. The window's size and the overrides differ between tests, so each
    // calls build() itself.
    void SetUp() override { ASSERT_TRUE(server.listen()); }
    void build(QSize size, std::vector<Override> extra = {})
    {
        // Uses the rig's virtual clock, so the client's time passes only as far as a test moves
        // it.
        http = HttpClient::create(server.baseUrl().toString(), {5000, 5000, 5000}, {}, *rig.clock);
        // A new store on the same file each time: what an earlier build() left in the outbox is
        // found again by the next.
        prefs = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
        extra.push_back(overrideWithValue(tolvanHttpProvider, http));
        extra.push_back(overrideWithValue(preferencesProvider, prefs));
        // What a report photographs: the shell's content.
        extra.push_back(overrideWithValue(reportBoundaryKeyProvider, u"shell"_s));
        // Watched and not read once, so the session provider follows the test's notifier.
        extra.push_back(overrideWith(sessionStateProvider, [](Ref &ref) { return ref.watch(composerSessionProvider); }));
        // Comes before attachContainer(), because the rig's container is made here.
        rig.setUp(std::move(extra));
        attachContainer(&qml.engine, rig.container.get());
        qml.settler = [] { (void)settleUntilQuiet(); };
        ASSERT_TRUE(shell.show(size));
        settle();
    }
    void TearDown() override
    {
        // Answers the server may be holding are let go first, so that no request is still waiting
        // when the container is taken down.
        server.setHoldAnswers(false);
        server.releaseHeld();
        settle();
        qml.clear();
        settle();
        // Detached after the items are gone and before the rig ends its container, so the engine
        // does not keep a container that has been torn down.
        attachContainer(&qml.engine, nullptr);
        // A test that has already called TearDown() gets here a second time through gtest, then
        // without a container.
        if (rig.container)
            rig.tearDown();
        settle();
    }
    static void settle() { (void)settleUntilQuiet(); }
    void open(std::optional<qint64> suspect = std::nullopt)
    {
        // Not awaited, as the test has to go on and use the composer that this call opens.
        fireAndForget(showFieldReport(shell.branch(), *rig.container, suspect), u"field report"_s);
        settle();
        // The picture is taken from the frame being drawn, else after 2 s
        // from what is drawn.
        if (!qml.visibleItem(u"field-report-composer"_s))
            rig.clock->advance(AppFrameCapture::frameWaitMs);
        // The composer appears before the screen has been read. Tests that need the form call
        // waitCaptured() next.
        ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"field-report-composer"_s) != nullptr; },
                              u"the composer"_s));
    }
    // The form replaces the gathering text once the report has been captured, so its appearance
    // marks the end of the capture.
    void waitCaptured()
    {
        ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"field-report-form"_s) != nullptr; }, u"the form"_s));
        settle();
    }
    // The marker for a missing item keeps "not shown" apart from "shown with an empty text".
    [[nodiscard]] QString textOf(const QString &name) const
    {
        QQuickItem *item = qml.visibleItem(name);
        return item ? item->property("text").toString() : u"<hidden>"_s;
    }
    // A copy of the view at this moment, or a default one without a composer. It has to be fetched
    // again after each step, and the waits do so inside their conditions.
    [[nodiscard]] fieldreportui::FieldReportComposerView view() const
    {
        QQuickItem *composer = qml.visibleItem(u"field-report-composer"_s);
        return composer ? composer->property("view").value<fieldreportui::FieldReportComposerView>()
                        : fieldreportui::FieldReportComposerView{};
    }
    // Filtered by method and path, because loading the user's list sends a GET to the same
    // address.
    [[nodiscard]] QList<RecordedRequest> posts() const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == "POST" && r.path == u"/me/reports"_s)
                out.append(r);
        }
        return out;
    }
    // Counts the rows in the stored preferences themselves, which is what a restart would find. A
    // missing key counts as an empty outbox.
    [[nodiscard]] int waiting() const
    {
        const std::optional<QStringList> rows = prefs->getStringList(u"field_report_outbox_v1"_s);
        return rows ? int(rows->size()) : 0;
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(qml.window.get(), k, Qt::NoModifier);
        settle();
    }
    // Tabs until the item named `name` holds the keyboard focus.
    bool tabTo(const QString &name)
    {
        // Looks before it presses, so an item that already has the focus is not tabbed away from.
        // Forty rounds bound the search.
        for (int i = 0; i < 40; ++i) {
            QQuickItem *focused = qml.window->activeFocusItem();
            // Goes up through the parents, because the focus may sit on an item inside the control
            // that carries the name.
            for (QQuickItem *at = focused; at; at = at->parentItem()) {
                if (at->objectName() == name)
                    return true;
            }
            key(Qt::Key_Tab);
        }
        return false;
    }

    // The directory and the server are declared first and so outlive everything that uses them.
    // The shell comes after the fixture it is built on and is destroyed before it.
    QTemporaryDir dir;
    FakeHttpServer server;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<PreferenceStore> prefs;
    korvo::test::ReportCaptureRig rig;
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    ModalShell shell{qml};
};

} // namespace

TEST_F(ComposerUi, OpensAsASheetOrADialogByTheWindowsWidth)
{
    // A dialog width of 0 marks the sheet, for which no dialog is looked up.
    const struct {
        int width;
        modal::KorvoModalRoute::Kind kind;
        double dialogWidth;
    } cases[] = {{500, modal::KorvoModalRoute::BottomSheet, 0},
                 {900, modal::KorvoModalRoute::GeneralDialog, 560},
                 {1400, modal::KorvoModalRoute::GeneralDialog, 680}};
    // Each width gets its own window and container, so the loop tears down by hand before the next
    // build().
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        build(QSize(c.width, 900));
        open();
        ASSERT_EQ(shell.routes().size(), 1);
        EXPECT_EQ(shell.routes().first()->kind(), c.kind);
        if (c.dialogWidth > 0) {
            QQuickItem *dialog = qml.visibleItem(u"field-report-dialog"_s);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->width(), c.dialogWidth);
            // A bound and not an exact height: the dialog may be lower than its full 760.
            EXPECT_LE(dialog->height(), 760);
        }
        qml.click(u"field-report-close"_s);
        EXPECT_TRUE(shell.routes().isEmpty());
        TearDown();
    }
}

TEST_F(ComposerUi, SuppressedReportingShowsNothing)
{
    build(QSize(1400, 900), {overrideWithValue(runningUnderTestHarnessProvider, true)});
    // Called directly, since open() would wait for a composer that must not appear.
    fireAndForget(showFieldReport(shell.branch(), *rig.container), u"field report"_s);
    settle();
    EXPECT_TRUE(shell.routes().isEmpty());
    EXPECT_FALSE(fieldReportOpen());
}

// Filled with keys alone: the picture taken before the composer opened, the
// send button held back while the screen is read, a category chosen with
// Space, a note typed, Enter on "Send report", the receipt, Escape.
TEST_F(ComposerUi, FilledWithKeysAloneAndSentOnline)
{
    server.on("POST", u"/me/reports"_s, always(200, kComposerReceipt));
    Promise<std::optional<ReportCodePush>> codePush; // never answers: the capture waits 2 s for it
    // The promise stays unanswered, so the capture has to give up on it by itself. That keeps the
    // gathering state on screen long enough to be checked.
    rig.codePushAnswer = codePush.future();
    build(QSize(1400, 900));
    // The number is the suspected panel. It comes back below as suspectPanelId in the report that
    // was sent.
    open(3);
    EXPECT_EQ(textOf(u"field-report-gathering-text"_s), u"Reading this screen…"_s);
    EXPECT_FALSE(view().canSend);
    EXPECT_FALSE(qml.visibleItem(u"field-report-send"_s)->isEnabled());
    // Moves the virtual clock past the wait for the code push, and the report is then completed
    // without it.
    rig.clock->advance(2'000);
    waitCaptured();
    const fieldreportui::FieldReportComposerView shown = view();
    EXPECT_TRUE(shown.hasScreenshot);
    // The buttons are numbered in the order wrong reading, won't load, something else, so index 2
    // is the category suggested when no panel has failed.
    EXPECT_EQ(shown.categories.at(2).chosen, true) << "something else, with no failing panel";
    EXPECT_EQ(shown.markLine, u"Circle what is wrong, or hide anything that must not leave the plant."_s);
    EXPECT_TRUE(shown.evidenceLine.startsWith(u"A picture of exactly what you are looking at · "_s))
        << shown.evidenceLine.toStdString();
    // Just the opening of the text is compared. Its 27 characters end in the middle of a word.
    EXPECT_EQ(textOf(u"field-report-safety-body"_s).left(27), u"It does NOT reach your plan"_s);

    for (const auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark, ds::AppearanceMode::highContrast})
        qml.picture(u"field-report"_s, u"composer-"_s + QString::number(int(mode)), mode);

    ASSERT_TRUE(tabTo(u"field-report-category-0"_s));
    key(Qt::Key_Space);
    EXPECT_TRUE(view().categories.at(0).chosen);
    ASSERT_TRUE(tabTo(u"field-report-note"_s));
    // Typed with spaces at both ends, which must be gone from the message checked below.
    for (const QChar c : u"  pump 3 reads zero  "_s)
        QTest::keyClick(qml.window.get(), c.toLatin1());
    settle();
    ASSERT_TRUE(tabTo(u"field-report-send"_s));
    // Space chose the category and Return sends, so both keys that press a button are used.
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return view().sent; }, u"the receipt"_s));
    settle();

    ASSERT_EQ(posts().size(), 1);
    // The posted body is read back with the report's own parser, so the checks below see what
    // survives the way through JSON.
    const FieldReport sent = FieldReport::fromJson(QJsonDocument::fromJson(posts().first().body).object());
    EXPECT_EQ(sent.category, ReportCategory::wrongReading);
    EXPECT_EQ(sent.message, u"pump 3 reads zero"_s);
    EXPECT_EQ(sent.page.suspectPanelId, 3);
    ASSERT_TRUE(sent.screenshotPng.has_value());
    EXPECT_EQ(textOf(u"field-report-title"_s), u"Report filed"_s);
    EXPECT_EQ(textOf(u"field-report-receipt-heading"_s), u"FR-42"_s);
    EXPECT_EQ(textOf(u"field-report-receipt-duplicate"_s), u"<hidden>"_s);
    // The row must be gone from the stored list too, or the same report would go out again at the
    // next start.
    EXPECT_EQ(waiting(), 0) << "an accepted report leaves the outbox";
    // The same button as before: after the send its label changes, and pressing it closes the
    // composer.
    EXPECT_EQ(qml.visibleItem(u"field-report-send"_s)->property("label").toString(), u"Done"_s);
    qml.picture(u"field-report"_s, u"receipt"_s, ds::AppearanceMode::dark);

    key(Qt::Key_Escape);
    EXPECT_TRUE(shell.routes().isEmpty());
    EXPECT_FALSE(fieldReportOpen());
}

// What the receipt or the error says for each answer of the backend; a
// refusal for good keeps the form and says it was not saved.
TEST_F(ComposerUi, QueuedDuplicateAndRefusedReports)
{
    const QString queued = u"There is no connection right now, so it is queued. It sends itself as soon as you are "
                           u"back online — you can close the app."_s;
    // Three kinds of answer: 503 may be tried again, so the report is kept and the receipt shown.
    // A duplicate is a success with one more line. 422 is final, so nothing is kept and the form
    // stays with the error.
    const struct {
        int status;
        QByteArray body;
        QString heading;   // empty: not sent
        QString duplicate; // "<hidden>": no line
        QString error;
        int waiting;
    } cases[] = {
        {503, R"({"detail":"down"})", u"Saved on this device"_s, u"<hidden>"_s, {}, 1},
        {200, R"({"reportId":"r1","humanId":"FR-7","duplicate":true})", u"FR-7"_s,
         u"This one had already reached us — no second copy was made."_s, {}, 0},
        {422, R"({"detail":"screenshot too large"})", {}, u"<hidden>"_s,
         u"The Fernlo software team’s server refused this report, so it was not saved. screenshot too large"_s, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        server.on("POST", u"/me/reports"_s, always(c.status, c.body));
        // Low enough that the body scrolls.
        build(QSize(1400, 640));
        open();
        waitCaptured();
        qml.click(u"field-report-send"_s);
        ASSERT_TRUE(waitUntil([&] { return !view().sending; }, u"the send"_s));
        settle();
        if (c.heading.isEmpty()) {
            EXPECT_FALSE(view().sent);
            EXPECT_EQ(textOf(u"field-report-error"_s), c.error);
            // The position of the error is compared next, so the frame has to be drawn after the
            // error has appeared and the body has scrolled.
            qml.drawn();
            QQuickItem *error = qml.visibleItem(u"field-report-error"_s);
            QQuickItem *body = qml.visibleItem(u"field-report-body"_s);
            ASSERT_TRUE(error && body);
            // Both rectangles are taken to scene coordinates, where the body's visible area must
            // contain the whole error line. In a window this low, an error left below the fold
            // would fail.
            const QRectF seen = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
            EXPECT_TRUE(seen.contains(error->mapRectToScene(QRectF(0, 0, error->width(), error->height()))))
                << "the error is scrolled into view: body " << seen.y() << "+" << seen.height() << " error at "
                << error->mapRectToScene(QRectF(0, 0, error->width(), error->height())).y() << " contentY "
                << body->property("contentY").toDouble() << " of " << body->property("contentHeight").toDouble();
            EXPECT_TRUE(view().canSend) << "the form stays";
            EXPECT_NE(textOf(u"field-report-receipt-heading"_s), u"Saved on this device"_s);
        } else {
            EXPECT_EQ(textOf(u"field-report-receipt-heading"_s), c.heading);
            EXPECT_EQ(textOf(u"field-report-receipt-duplicate"_s), c.duplicate);
            // The line about the missing connection belongs to the queued case alone; the
            // duplicate has its own text.
            if (c.status == 503) {
                EXPECT_EQ(textOf(u"field-report-receipt-line"_s), queued);
            }
        }
        // Checked for each answer: one row after the 503, none after the duplicate or the refusal.
        EXPECT_EQ(waiting(), c.waiting);
        TearDown();
        // The queued report of the first case would otherwise be loaded by the next build() and
        // sent along with the new one. It is removed after TearDown(), when the app's own
        // container is gone.
        prefs->remove(u"field_report_outbox_v1"_s);
        server.clearRequests();
    }
}

// Viewing as someone without actions: the refusal's words, nothing sent or
// kept, the form as it was.
TEST_F(ComposerUi, ViewingAsSomeoneFilesNothing)
{
    // The server would accept the report, so an empty list of posts shows that it was stopped
    // before it left.
    server.on("POST", u"/me/reports"_s, always(200, kComposerReceipt));
    build(QSize(1400, 900));
    ActingAs viewed;
    viewed.username = u"op1"_s;
    viewed.name = u"Olga Petrov"_s;
    // Set before the composer opens, on the same container that the send consults.
    rig.container->read(actingAsProvider.notifier()).adopt(viewed);
    open();
    waitCaptured();
    qml.click(u"field-report-send"_s);
    ASSERT_TRUE(waitUntil([&] { return !view().sending; }, u"the send"_s));
    settle();
    EXPECT_EQ(textOf(u"field-report-error"_s), actingReadOnlyMessage(u"Olga Petrov"_s));
    EXPECT_TRUE(posts().isEmpty());
    // Not queued either: a row in the outbox would be sent later, once the viewing has ended.
    EXPECT_EQ(waiting(), 0);
    EXPECT_FALSE(view().sent);
}

// Marks go out burnt in: hidden areas pure black at the picture's size; with
// no marks the very picture captured.
TEST_F(ComposerUi, TheMarksAreBurntIntoThePictureThatLeaves)
{
    server.on("POST", u"/me/reports"_s, always(200, kComposerReceipt));
    build(QSize(1400, 900));
    // White all over, so that a hidden area shows as black and an untouched place stays white.
    const QByteArray picture = pngOf(QSize(200, 100), Qt::white);
    // The unmarked report goes first, which fixes the order of the posts: 0 is plain, 1 is marked.
    for (const bool marked : {false, true}) {
        FieldReport report = capturedReport();
        report.reportId = marked ? u"marked"_s : u"plain"_s;
        report.screenshotPng = picture;
        // The model is used without its window and gets a report that is already complete. The
        // settle below lets it take the report in before marks are set.
        fieldreportui::FieldReportComposerModel composer(*rig.container, Future<FieldReport>::ready(report));
        settle();
        if (marked)
            composer.setMarkup(ReportMarkup({RedactionMark{QRectF(10, 10, 50, 30)}}));
        composer.send(Qt::red);
        // Waited for inside the loop, because the model lives for just one round and the next
        // report must not overtake this one.
        ASSERT_TRUE(waitUntil([&] { return composer.state().phase == ComposerState::Phase::sent; }, u"sent"_s));
    }
    ASSERT_EQ(posts().size(), 2);
    const FieldReport plain = FieldReport::fromJson(QJsonDocument::fromJson(posts().at(0).body).object());
    // Equal byte for byte: without marks the picture is not decoded and encoded again on its way
    // out.
    EXPECT_EQ(plain.screenshotPng, picture);
    const FieldReport marked = FieldReport::fromJson(QJsonDocument::fromJson(posts().at(1).body).object());
    ASSERT_TRUE(marked.screenshotPng.has_value());
    const QImage baked = QImage::fromData(*marked.screenshotPng, "PNG");
    EXPECT_EQ(baked.size(), QSize(200, 100));
    // The hidden area covers x 10 to 60 and y 10 to 40, so (30, 20) is inside it and (100, 80)
    // outside. The red given to send() does not colour a hidden area.
    EXPECT_EQ(baked.pixelColor(30, 20), QColor(Qt::black));
    EXPECT_EQ(baked.pixelColor(100, 80), QColor(Qt::white));
}

// Filed while the backend is down, the app restarted, the backend back: the
// report reaches it once and the user's list shows it.
TEST_F(ComposerUi, AReportFiledOfflineIsSentOnceAfterARestartAndListed)
{
    // A 503 is an answer worth trying again, so the report goes to the outbox instead of being
    // refused.
    server.on("POST", u"/me/reports"_s, always(503, R"({"detail":"down"})"));
    build(QSize(1400, 900));
    open();
    waitCaptured();
    qml.click(u"field-report-category-1"_s);
    qml.click(u"field-report-send"_s);
    ASSERT_TRUE(waitUntil([&] { return view().sent; }, u"queued"_s));
    EXPECT_EQ(textOf(u"field-report-receipt-heading"_s), u"Saved on this device"_s);
    EXPECT_EQ(waiting(), 1);
    // The server's record is not cleared at the restart, so the posts made so far are remembered
    // and taken off later.
    const int triedOnce = int(posts().size());
    qml.click(u"field-report-send"_s); // "Done"
    // Ends the first run of the app. The preference file stays in the directory, and the next
    // build() opens it again.
    TearDown();

    // The restart, with the backend back.
    QList<QJsonObject> received;
    // From here on the server accepts, and keeps each body it gets, so that the test can count
    // arrivals and build the list from them.
    server.on("POST", u"/me/reports"_s, [&](const RecordedRequest &r) {
        received.append(QJsonDocument::fromJson(r.body).object());
        return answer(200, kComposerReceipt);
    });
    // The list is made from the bodies received, so a report that did not arrive, or arrived
    // twice, would show in the rows.
    server.on("GET", u"/me/reports"_s, [&](const RecordedRequest &) {
        QJsonArray list;
        for (const QJsonObject &report : received)
            list.append(QJsonObject{{u"reportId"_s, report.value(u"reportId"_s)},
                                    {u"category"_s, report.value(u"category"_s)},
                                    {u"message"_s, report.value(u"message"_s)},
                                    {u"humanId"_s, u"FR-42"_s},
                                    {u"createdAt"_s, report.value(u"capturedAt"_s)}});
        return answer(200, QJsonDocument(list).toJson());
    });
    build(QSize(1400, 900));
    // Listening is what starts the sync and keeps it running while the test waits. The values
    // themselves are not needed, so the callback is empty.
    Subscription sync = rig.container->listen(reportOutboxSyncProvider, [](const std::monostate &) {});
    ASSERT_TRUE(waitUntil([&] { return waiting() == 0; }, u"the outbox drained"_s));
    settle();
    // The settle above gives a second send the chance to show up before the posts are counted.
    EXPECT_EQ(int(posts().size()) - triedOnce, 1);
    ASSERT_EQ(received.size(), 1);
    // The name used on the wire. The list further down shows the same category by its label,
    // "Won't load".
    EXPECT_EQ(received.first().value(u"category"_s).toString(), u"wont_load"_s);

    // Kept in a variable, as the subscription holds the list's state alive while it loads.
    Subscription list = rig.container->listen(myReportsStateProvider, [](const MyReportsState &) {});
    ASSERT_TRUE(waitUntil([&] { return rig.container->read(myReportsStateProvider).rows.hasValue(); },
                          u"the list"_s));
    const QList<MyReportRow> rows = rig.container->read(myReportsStateProvider).rows.value();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().category, u"Won't load"_s);
    // Both subscriptions are let go before TearDown() ends the container they belong to.
    sync = {};
    list = {};
}

// A circle drawn in the annotator opened from the composer: the card says
// so, the thumbnail stays unmarked, and the picture that leaves has it.
TEST_F(ComposerUi, MarksMadeInTheAnnotatorGoOutBurntIn)
{
    server.on("POST", u"/me/reports"_s, always(200, kComposerReceipt));
    build(QSize(1400, 900));
    open();
    waitCaptured();
    qml.click(u"field-report-markup-card"_s);
    // The page and its model may not exist yet, so the condition checks each step. Drawing has to
    // wait for the decoded picture, before which the model ignores a drag.
    ASSERT_TRUE(waitUntil(
        [&] {
            QQuickItem *page = qml.visibleItem(u"report-annotator"_s);
            QObject *annotator = page ? page->property("annotator").value<QObject *>() : nullptr;
            return annotator && annotator->property("decoded").toBool();
        },
        u"the annotator"_s));
    qml.drawn();
    QQuickItem *canvas = qml.visibleItem(u"report-annotator-canvas"_s);
    ASSERT_NE(canvas, nullptr);
    // Measured from the middle of the canvas, so the test need not know the captured picture's
    // size or where it is fitted.
    const QPointF centre = canvas->mapToScene(QPointF(canvas->width() / 2, canvas->height() / 2));
    QTest::mousePress(qml.window.get(), Qt::LeftButton, {}, centre.toPoint());
    // With the press these are four corners, 40 units apart. The release repeats the last of them.
    for (const QPointF step : {QPointF(40, 0), QPointF(40, 40), QPointF(0, 40)})
        QTest::mouseMove(qml.window.get(), (centre + step).toPoint());
    QTest::mouseRelease(qml.window.get(), Qt::LeftButton, {}, (centre + QPointF(0, 40)).toPoint());
    settle();
    qml.click(u"report-annotator-done"_s);
    // Done closes the annotator and returns to the composer, which is still open underneath.
    ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"report-annotator"_s) == nullptr; }, u"back"_s));
    settle();
    EXPECT_EQ(textOf(u"field-report-markup-line"_s), u"1 circled"_s);

    qml.click(u"field-report-send"_s);
    ASSERT_TRUE(waitUntil([&] { return view().sent; }, u"sent"_s));
    ASSERT_EQ(posts().size(), 1);
    const FieldReport sent = FieldReport::fromJson(QJsonDocument::fromJson(posts().first().body).object());
    ASSERT_TRUE(sent.screenshotPng.has_value());
    const QImage baked = QImage::fromData(*sent.screenshotPng, "PNG");
    QQuickItem *composer = qml.visibleItem(u"field-report-composer"_s);
    // The picture the thumbnail is made from, read from the composer's model. Without a composer
    // it is a null image, and the size check below fails.
    const QImage shown = composer ? composer->property("composer").value<fieldreportui::FieldReportComposerModel *>()
                                        ->screenshot()
                                  : QImage();
    EXPECT_EQ(baked.size(), shown.size());
    // Both are brought to one format first, because QImage treats images of different formats as
    // unequal, and the check would then pass without any circle.
    EXPECT_NE(baked.convertToFormat(QImage::Format_ARGB32), shown.convertToFormat(QImage::Format_ARGB32))
        << "the circle is in the picture sent, not in the thumbnail's";
}

// The title's report button, as the app wires it: hidden while reporting is
// off, and pressed with the keyboard it opens the composer; a second press
// while one report is open opens no second one.
TEST_F(ComposerUi, TheTitlesReportButtonOpensTheComposerOnce)
{
    server.on("POST", u"/me/reports"_s, always(200, kComposerReceipt));
    // Shared with the override below, so that the test can change the answer after the container
    // has been built.
    auto harness = std::make_shared<bool>(true);
    build(QSize(1400, 900), {reportEntryOverride(),
                             overrideWith(runningUnderTestHarnessProvider, [harness](Ref &) { return *harness; })});
    // The button is loaded from the app's own resources, as no title bar exists in this window.
    QQuickItem *loader = qml.create(u"import QtQuick\nLoader { x: 300; y: 20; "
                                    u"source: \"qrc:/qt/qml/Korvo/Reporting/ReportAction.qml\" }"_s);
    ASSERT_NE(loader, nullptr);
    settle();
    auto *action = loader->property("item").value<QQuickItem *>();
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isVisible()) << "no button while reporting is off";

    *harness = false;
    // Changing the bool notifies nobody. The provider has to be invalidated before it calls the
    // override again and the button learns of the change.
    rig.container->invalidate(runningUnderTestHarnessProvider);
    ASSERT_TRUE(waitUntil([&] { return action->isVisible(); }, u"the button"_s));
    action->forceActiveFocus();
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    settle();
    // As in open(): when no frame came by itself, the bounded wait for one is run out on the
    // virtual clock.
    if (!qml.visibleItem(u"field-report-composer"_s))
        rig.clock->advance(AppFrameCapture::frameWaitMs);
    ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"field-report-composer"_s) != nullptr; }, u"composer"_s));
    EXPECT_TRUE(fieldReportOpen());
    // Calls the button's method directly, so that the guard against a second report is reached
    // whatever has the focus now.
    QMetaObject::invokeMethod(action, "open");
    settle();
    // A second composer would first wait for its picture. Passing the full wait gives it time to
    // appear before the routes are counted.
    rig.clock->advance(AppFrameCapture::frameWaitMs);
    settle();
    EXPECT_EQ(shell.routes().size(), 1) << "one report at a time";
    key(Qt::Key_Escape);
    EXPECT_TRUE(shell.routes().isEmpty());
    // The open flag has to fall with the route, or no further report could be opened.
    EXPECT_FALSE(fieldReportOpen());
}
