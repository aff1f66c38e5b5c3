/*
 * Checks the text panel in its markdown, HTML and code modes, from panel JSON to laid-out text and
 * pixels. show() wraps the JSON in a PanelInput and loads a small QML page around the panel; the
 * tests then find its items by object name and read their text, scroll range and code boxes. Long
 * notes are laid out in the background, so those tests wait on layingOut() and check that newer
 * content wins over older work. One test watches a local HTTP server to prove that remote
 * references in a note cause no request.
 */
#include "rendering/panels/panelinput.h"
#include "dashboard_state/panelkinds.h"
#include "rendering/panels/textpanel/textpanelitems.h"

#include "design_system/theme/fernlo.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "qml/qmlfixture.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// The demo site's operating notes, as the dev backend serves them.
constexpr auto textPanelJson = R"({"type": "text", "id": 28, "gridPos": {"h": 8, "w": 6, "x": 18, "y": 11}, "title": "Operating notes",
  "options": {"mode": "markdown", "content": "### Backwash\n\n- Start a backwash when the differential pressure passes **0.35 bar** or the run time passes **48 h**.\n- Never backwash two filters at once.\n- Filtered turbidity above 0.3 NTU after a backwash: put the filter to waste for 15 min."}})";

// The margins of 8 on each side make the panel 16 narrower than the window; the rewrap test below
// counts on that.
constexpr auto textDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.Rendering

Rectangle {
    required property PanelInput panelInput
    color: Fernlo.colors.background
    TextPanel {
        objectName: "panel"
        anchors.fill: parent
        anchors.margins: 8
        input: panelInput
    }
}
)";

// A text panel needs no data, so buildPanel() gets an empty list of frames and a dummy time range.
PanelBuild textPanelBuild(const QJsonObject &json)
{
    const TimeRange range{QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), QDateTime::fromMSecsSinceEpoch(1, Qt::UTC),
                          std::nullopt};
    return buildPanel({}, Panel::fromJson(json), KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark), range);
}

QJsonObject textPanelWith(const QString &mode, const QString &content)
{
    return QJsonObject{{u"type"_s, u"text"_s},
                       {u"id"_s, 5},
                       {u"title"_s, u"Notes"_s},
                       {u"gridPos"_s, QJsonObject{{u"h"_s, 8}, {u"w"_s, 6}, {u"x"_s, 0}, {u"y"_s, 0}}},
                       {u"options"_s, QJsonObject{{u"mode"_s, mode}, {u"content"_s, content}}}};
}

// Owns the window, the current input and a borrowed root item. Each show() replaces the input and
// the scene, so items found earlier must be looked up again afterwards.
class TextPanelTest : public ::testing::Test {
protected:
    // Returns null when the document does not load, which is why callers wrap the call in
    // ASSERT_TRUE.
    QQuickItem *show(const QJsonObject &json, QSize size)
    {
        input = std::make_unique<PanelInput>(textPanelBuild(json));
        root = fixture.showSource(textDocument, size, {{u"panelInput"_s, QVariant::fromValue(input.get())}});
        return root;
    }
    // Takes one picture per appearance and adds the mode to the name, as in "demo-360x260-dark".
    // High contrast comes last, and a test that takes further pictures starts from there.
    void pictures(const QString &name)
    {
        for (const auto &[mode, word] : {std::pair{ds::AppearanceMode::dark, "dark"},
                                         std::pair{ds::AppearanceMode::light, "light"},
                                         std::pair{ds::AppearanceMode::highContrast, "highContrast"}})
            fixture.picture(u"textpanel"_s, name + u'-' + QString::fromLatin1(word), mode);
    }

    testing::QmlFixture fixture{{.appFonts = true}};
    std::unique_ptr<PanelInput> input;
    QQuickItem *root = nullptr;
};

TEST_F(TextPanelTest, DrawsTheDemoNotesAsStyledMarkdown)
{
    ASSERT_TRUE(show(QJsonDocument::fromJson(textPanelJson).object(), QSize(360, 260)));
    auto *markdown = qobject_cast<TextPanelMarkdown *>(fixture.item(u"korvo-textpanel-markdown"_s));
    ASSERT_TRUE(markdown);
    // The heading marks are gone and the heading is a line of its own.
    EXPECT_TRUE(markdown->plainText().startsWith(u"Backwash\n"_s));
    EXPECT_TRUE(markdown->plainText().contains(u"0.35 bar"_s));
    EXPECT_GT(markdown->contentHeight(), 100);
    // The heading is painted in the primary text colour somewhere in its line.
    const QImage image = fixture.window->grabWindow();
    // Searches a small area near the start of the heading for one pixel of the exact colour.
    // Antialiased edges are blends, so a fixed point could miss although the text is drawn
    // correctly; both loops stop at the first hit.
    const QPointF origin = markdown->mapToScene(QPointF(12, 12));
    bool inked = false;
    for (int x = 0; x < 60 && !inked; ++x)
        for (int y = 0; y < 16 && !inked; ++y)
            inked = image.pixelColor((origin + QPointF(x, y)).toPoint()).rgb() == ds::FernloColors::dark().textPrimary.rgb();
    EXPECT_TRUE(inked);
    pictures(u"demo-360x260"_s);
    // The item and the window are resized separately, and the layout must settle at the new width
    // before the next pictures.
    root->setSize(QSizeF(260, 160));
    fixture.window->resize(260, 160);
    fixture.settle();
    pictures(u"demo-260x160"_s);
}

TEST_F(TextPanelTest, EveryMarkdownElementTakesItsStyle)
{
    ASSERT_TRUE(show(textPanelWith(u"markdown"_s,
                                   u"# Clarifier 2\n\n## Start-up\n\n### Dosing\n\n#### Pumps\n\n###### Notes\n\n"
                                   "Open *V-12* slowly, check **flow** and `FT-101`; see [the runbook](https://ops.test/r).\n\n"
                                   "> Never run the sludge pump dry.\n\n```\nFT-101 > 40 m3/h\n```\n\n1. First\n2. Second\n"_s),
                     QSize(420, 420)));
    auto *markdown = qobject_cast<TextPanelMarkdown *>(fixture.item(u"korvo-textpanel-markdown"_s));
    ASSERT_TRUE(markdown);
    // Only the fenced block gets a box; the inline `FT-101` does not.
    EXPECT_EQ(markdown->textLayout().codeBoxes().size(), 1);
    // A link shows its label and not its address, and the full stop follows directly.
    EXPECT_TRUE(markdown->plainText().contains(u"see the runbook."_s));
    pictures(u"styles-420x420"_s);
}

TEST_F(TextPanelTest, HtmlShowsPlainTextsAndOneInertLink)
{
    // Two links on purpose: only the first becomes the link item. The label of the second, "x", is
    // joined to the text after it.
    ASSERT_TRUE(show(textPanelWith(u"html"_s, u"<p>Call <b>ops</b> &amp; see <a href=\"https://ops.test/runbook\">the runbook</a> "
                                              "or <a href=\"https://x.test\">x</a>.</p>"_s),
                     QSize(360, 180)));
    auto *before = fixture.visibleItem(u"korvo-textpanel-before"_s);
    auto *link = fixture.visibleItem(u"korvo-textpanel-link"_s);
    auto *after = fixture.visibleItem(u"korvo-textpanel-after"_s);
    ASSERT_TRUE(before && link && after);
    // The bold tags are dropped and their text stays, while the entity remains as it was written.
    EXPECT_EQ(before->property("text").toString(), u"Call ops &amp; see"_s);
    EXPECT_EQ(link->property("text").toString(), u"the runbook"_s);
    EXPECT_EQ(after->property("text").toString(), u"or x."_s);
    // Plain text format in all three items means that leftover markup would be drawn as characters
    // and never interpreted.
    for (QQuickItem *text : {before, link, after})
        EXPECT_EQ(text->property("textFormat").toInt(), 0);  // Text.PlainText
    fixture.click(link);  // does nothing, and nothing fails
    pictures(u"html-360x180"_s);
}

TEST_F(TextPanelTest, HtmlAndMarkdownShowTheTextsOfTheirMarkupNeverItsCode)
{
    // The contents of style, script and comment must vanish along with their tags, whereas for a
    // tag such as <b> the text inside remains.
    ASSERT_TRUE(show(textPanelWith(u"html"_s, u"<style>p { color: red; }</style><!-- draft -->"
                                              "<p>Backwash <b>F-3</b> at <a href=\"https://ops.test/b\">06:00</a>"
                                              "<script>alert('x')</script> then rinse.</p>"_s),
                     QSize(360, 180)));
    auto *before = fixture.visibleItem(u"korvo-textpanel-before"_s);
    auto *after = fixture.visibleItem(u"korvo-textpanel-after"_s);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->property("text").toString(), u"Backwash F-3 at"_s);
    EXPECT_EQ(after->property("text").toString(), u"then rinse."_s);
    pictures(u"html-hidden-360x180"_s);

    // A second load in the same test, so the items found above no longer stand for what is shown.
    ASSERT_TRUE(show(textPanelWith(u"markdown"_s,
                                   u"### Dosing <span style=\"color:red\">line</span>\n\n"
                                   "Dose <b>2.5 mg/l</b> of <abbr title=\"poly aluminium chloride\">PACl</abbr>;"
                                   " write `<b>` as \\<b> and see <https://ops.test/d>.\n\n"
                                   "<img src=\"http://127.0.0.1:9/p.png\"> <!-- hidden note -->\n\n"
                                   "```\n<b>kept</b>\n```\n"_s),
                     QSize(420, 260)));
    auto *markdown = qobject_cast<TextPanelMarkdown *>(fixture.item(u"korvo-textpanel-markdown"_s));
    ASSERT_TRUE(markdown);
    const QString shown = markdown->plainText();
    EXPECT_TRUE(shown.startsWith(u"Dosing line\n"_s)) << shown.toStdString();
    // Real tags vanish, but the <b> in code marks and the one escaped with a backslash are text
    // and stay. A link in angle brackets has no label, so its address is shown.
    EXPECT_TRUE(shown.contains(u"Dose 2.5 mg/l of PACl; write <b> as <b> and see https://ops.test/d."_s))
        << shown.toStdString();
    // Inside a fenced block markup is kept letter for letter.
    EXPECT_TRUE(shown.endsWith(u"<b>kept</b>"_s)) << shown.toStdString();
    // <b> is not in this list because it appears legitimately as text; the last entry makes sure
    // that the comment's words are gone, not only its marks.
    for (const QString &raw : {u"<span"_s, u"<abbr"_s, u"<img"_s, u"hidden note"_s})
        EXPECT_FALSE(shown.contains(raw)) << raw.toStdString();
    pictures(u"markdown-inline-html-420x260"_s);
}

TEST_F(TextPanelTest, CodeModeAndLongContentScroll)
{
    QString code;
    // Eighty lines such as "pump_1.setpoint = 1.5", far more than a 220-pixel window can hold.
    for (int i = 0; i < 80; ++i)
        code += u"pump_%1.setpoint = %2\n"_s.arg(i).arg(i * 1.5);
    ASSERT_TRUE(show(textPanelWith(u"code"_s, code), QSize(360, 220)));
    auto *markdown = qobject_cast<TextPanelMarkdown *>(fixture.item(u"korvo-textpanel-markdown"_s));
    auto *scroller = fixture.item(u"korvo-textpanel-scroller"_s);
    ASSERT_TRUE(markdown && scroller);
    // Code mode treats the whole content as one block, so there is exactly one box.
    ASSERT_EQ(markdown->textLayout().codeBoxes().size(), 1);
    // The box lies inside the content, its top and bottom edges included.
    const QRectF box = markdown->textLayout().codeBoxes().constFirst();
    EXPECT_GE(box.top(), 0);
    EXPECT_LE(box.bottom(), markdown->textLayout().contentHeight());
    EXPECT_GT(scroller->property("contentHeight").toDouble(), scroller->height() * 3);
    pictures(u"code-360x220"_s);
    scroller->setProperty("contentY", 400.0);
    fixture.settle();
    // The markdown item has to know the scroller's offset, so a scroll must reach it as well.
    EXPECT_EQ(markdown->contentY(), 400.0);
    // No mode is passed here, though the name says highContrast: that is the appearance pictures()
    // used last, three statements above. Reordering the modes in pictures() affects this one.
    fixture.picture(u"textpanel"_s, u"code-360x220-scrolled-highContrast"_s);
    fixture.picture(u"textpanel"_s, u"code-360x220-scrolled-dark"_s, ds::AppearanceMode::dark);
}

TEST_F(TextPanelTest, ALongNoteIsLaidOutOffTheUiThreadAndScrolls)
{
    QString note;
    // Grows to just over 204,800 characters. The size matters further down too: laying this note
    // out must take longer than one settle(), or there would be no older work left to overtake.
    for (int i = 0; note.size() < 200 * 1024; ++i)
        note += u"## Filter %1\n\nBackwash at **0.35 bar**; see [runbook](https://ops.test/%1).\n\n```\nF%1.start()\n```\n\n"_s.arg(i);
    ASSERT_TRUE(show(textPanelWith(u"markdown"_s, note), QSize(400, 300)));
    auto *markdown = qobject_cast<TextPanelMarkdown *>(fixture.item(u"korvo-textpanel-markdown"_s));
    auto *scroller = fixture.item(u"korvo-textpanel-scroller"_s);
    ASSERT_TRUE(markdown && scroller);
    // Both conditions are needed: the length shows that the long text has arrived, the flag that
    // no layout is still on its way.
    ASSERT_TRUE(testing::spinUntil([&] { return markdown->plainText().size() > 100'000 && !markdown->layingOut(); }, 30'000));
    EXPECT_GT(scroller->property("contentHeight").toDouble(), 20'000);
    // Two narrowings while the first rewrap is still being made: the second
    // waits for it and then wins.
    fixture.window->resize(300, 300);
    root->setWidth(300);
    // Checked straight after the width changed, without running the event loop, so the rewrap must
    // count as started at once.
    EXPECT_TRUE(markdown->layingOut());
    fixture.window->resize(250, 300);
    root->setWidth(250);
    ASSERT_TRUE(testing::spinUntil([&] { return !markdown->layingOut(); }, 30'000));
    // The width adds up from the inside out: the code box, the markdown's inset on both sides, and
    // 16 for the page margins make 250, give or take rounding. A result for 300 would miss this
    // clearly.
    EXPECT_NEAR(markdown->textLayout().codeBoxes().constFirst().width() + 2 * markdown->inset() + 16, 250, 2);
    // A newer content overtakes a layout still on its way.
    input->setBuild(textPanelBuild(textPanelWith(u"markdown"_s, note + u"\n\nThe end."_s)));
    // Set before the longer note had any chance to arrive, so two results are under way and the
    // later request has to win.
    input->setBuild(textPanelBuild(textPanelWith(u"markdown"_s, u"Short *note*."_s)));
    fixture.settle();
    // The short note is shown without waiting for the long one to finish.
    EXPECT_EQ(markdown->plainText(), u"Short note."_s);
    // The overtaken layout finishes and is dropped when it arrives.
    EXPECT_TRUE(markdown->layingOut());
    ASSERT_TRUE(testing::spinUntil([&] { return !markdown->layingOut(); }, 30'000));
    fixture.settle();
    // Checked once more after the old result has come in, since that is the moment it could
    // replace the newer text.
    EXPECT_EQ(markdown->plainText(), u"Short note."_s);
}

TEST_F(TextPanelTest, MissingContentShowsAnEmptyBodyUnderTheTitle)
{
    QJsonObject json = textPanelWith(u"markdown"_s, {});
    // Replaces the whole options object, so the mode is missing as well and the content is a
    // number. Both count as no content, and the title must still be shown.
    json.insert(u"options"_s, QJsonObject{{u"content"_s, 12}});
    ASSERT_TRUE(show(json, QSize(300, 140)));
    auto *markdown = qobject_cast<TextPanelMarkdown *>(fixture.item(u"korvo-textpanel-markdown"_s));
    ASSERT_TRUE(markdown);
    EXPECT_TRUE(markdown->plainText().isEmpty());
    auto *panel = fixture.item(u"panel"_s);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->property("title").toString(), u"Notes"_s);
}

TEST_F(TextPanelTest, ALoopbackServerReceivesNoRequestWhileRemoteImagesRender)
{
    // Records the requests it gets and would answer them with success, so a reference that is
    // followed is counted rather than lost in an error.
    testing::FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.setFallback([](const testing::RecordedRequest &) {
        return testing::ScriptedResponse{200, {{"Content-Type", "image/png"}}, QByteArray(), 0, false, false};
    });
    const QString base = server.baseUrl().toString();
    // Covers the ways a note can point elsewhere: a markdown image, an HTML image, a stylesheet
    // link, inline and embedded CSS backgrounds, and ordinary links. One arg() call fills in the
    // server's address at each %1.
    const QString remote =
        u"# Remote\n\n![pic](%1/md.png \"t\")\n\n<img src=\"%1/html.png\">\n\n<link rel=\"stylesheet\" href=\"%1/s.css\">\n\n"
        "<div style=\"background-image:url(%1/bg.png)\">styled</div>\n\n<style>p{background:url(%1/css.png)}</style>\n\n"
        "[link](%1/page) <%1/auto>\n"_s.arg(base);
    for (const QString &mode : {u"markdown"_s, u"html"_s, u"code"_s}) {
        ASSERT_TRUE(show(textPanelWith(mode, remote), QSize(400, 300))) << mode.toStdString();
        fixture.settle();
        (void)fixture.window->grabWindow();
        // Grabbing the window above forces a real render, since a load might only start then. The
        // wait returns true as soon as a request comes in, so each mode costs 300 ms when all is
        // well.
        EXPECT_FALSE(server.waitForRequests(1, 300)) << mode.toStdString();
    }
    // The document refuses what its own HTML reader asks for, local files
    // included, even with an application-wide provider that would answer.
    int providerCalls = 0;
    // Stands in for an application that answers resource requests itself. The counter shows
    // whether the document ever passes one on.
    QTextDocument::setDefaultResourceProvider([&providerCalls](const QUrl &) {
        ++providerCalls;
        return QVariant(QImage(4, 4, QImage::Format_ARGB32));
    });
    // The provider is shared by the whole process, so it must be removed even when the test ends
    // early; it would otherwise hold a reference to a counter that no longer exists.
    const auto restoreProvider = qScopeGuard([] { QTextDocument::setDefaultResourceProvider({}); });
    TextPanelTextDocument document;
    document.setHtml(u"<link rel=\"stylesheet\" href=\"%1/s.css\"><img src=\"%1/a.png\"><img src=\"file:///etc/hostname\">"
                       "<p style=\"background-image:url(%1/b.png)\">x</p>"_s.arg(base));
    // Setting a width and asking for the size forces the layout, during which the document asks
    // for its images.
    document.setTextWidth(200);
    (void)document.size();
    // Proves that resources were really asked for. Without this, the zero provider calls below
    // could simply mean that nothing was requested.
    EXPECT_GT(document.refusedResources(), 0);
    EXPECT_EQ(providerCalls, 0);
    // Has to come before the control below, which makes a request on purpose.
    EXPECT_TRUE(server.requests().isEmpty());

    // The server is reachable: rich text in a QML Text would have fetched.
    fixture.showSource(QByteArray("import QtQuick\nText { textFormat: Text.RichText; text: \"<img src='")
                           + base.toUtf8() + "/control.png'>\" }",
                       QSize(100, 100));
    EXPECT_TRUE(server.waitForRequests(1, 5000));
}

TEST_F(TextPanelTest, RegisteredComponentLoads)
{
    const PanelRendererComponents components = panelKindComponents();
    const QUrl url = components.componentFor(PanelRenderer::text);
    EXPECT_EQ(url, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/textpanel/TextPanel.qml"_s));
    input = std::make_unique<PanelInput>(textPanelBuild(QJsonDocument::fromJson(textPanelJson).object()));
    // Loads the registered file directly, without the page above, so the panel's own `input`
    // property is set here.
    QQuickItem *panel = fixture.show(url, QSize(300, 200), {{u"input"_s, QVariant::fromValue(input.get())}});
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->property("title").toString(), u"Operating notes"_s);
}

} // namespace
} // namespace korvo
