/*
 * Checks how a text panel's options become text that can be shown. The mode and raw content are
 * read from a JSON options object, then the content takes one of two paths: markdownOf strips HTML
 * tags from Markdown or wraps code in a fence, and HtmlContent::reduce turns HTML into plain text
 * around at most one link. Two tests carry Markdown on into TextPanelLayout and look at the
 * resulting plain text, colours and fonts. The table loops attach the input to their expectations,
 * so a failure names its row.
 */
#include "rendering/panels/textpanel/textpanelcontent.h"
#include "rendering/panels/textpanel/textpaneldocument.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBlock>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using Mode = TextPanelContent::TextMode;

Panel textContentPanel(const char *options)
{
    Panel panel;
    panel.type = u"text"_s;
    // Text that is not valid JSON gives an empty object here, not an error, so a typo in a row's
    // options would read as a panel without options.
    panel.options = QJsonDocument::fromJson(options).object();
    return panel;
}

// Reading never fails: a wrong value falls back to a default. Mode names are case-sensitive, so
// "HTML" ends up as markdown just like a missing mode or the number 7, and content that is not a
// string, such as 42 or an array, reads as empty.
TEST(TextPanelContent, ModeAndContentReadLeniently)
{
    const struct {
        const char *options;
        Mode mode;
        const char *content;
    } table[] = {
        {R"({"content":"# Hi"})", Mode::markdown, "# Hi"},
        {R"({"mode":"html","content":"<b>x</b>"})", Mode::html, "<b>x</b>"},
        {R"({"mode":"code","content":42})", Mode::code, ""},
        {R"({"mode":"HTML"})", Mode::markdown, ""},
        {R"({"mode":7,"content":["a"]})", Mode::markdown, ""},
    };
    for (const auto &row : table) {
        const Panel panel = textContentPanel(row.options);
        EXPECT_EQ(TextPanelContent::mode(panel), row.mode) << row.options;
        EXPECT_EQ(TextPanelContent::rawContent(panel), QString::fromUtf8(row.content)) << row.options;
    }
}

TEST(TextPanelContent, CodeIsOneFenceThatItsOwnBackticksCannotClose)
{
    EXPECT_EQ(TextPanelContent::markdownOf(Mode::markdown, u"*a*"_s), u"*a*"_s);
    // The newline before the closing fence is added by markdownOf, as the content has none of its
    // own.
    EXPECT_EQ(TextPanelContent::markdownOf(Mode::code, u"x = 1"_s), u"```\nx = 1\n```"_s);
    // Content holding a fence of its own gets a longer fence, so it stays verbatim.
    const QString tricky = u"a\n```\n![x](http://127.0.0.1:1/x.png)\n````"_s;
    const QString markdown = TextPanelContent::markdownOf(Mode::code, tricky);
    // The longest run of backticks in the content is four, so the fence needs five; a fence of
    // three would end at the content's second line and turn the rest into Markdown with an image.
    EXPECT_TRUE(markdown.startsWith(u"`````\n"_s));
    TextPanelLayout layout;
    layout.setContent(markdown, TextPanelStyleSheet::of(ds::FernloColors::dark(), ds::FernloTypography::scaled(1)), 400);
    // The round trip is the real proof: after parsing, the fence is gone and the content is back
    // character for character, image syntax included.
    EXPECT_EQ(layout.plainText(), tricky);
}

// Only the first closed link is kept as a link. In the manual row the second one melts into the
// text after it, giving "now, or y." without its address, and a link that is never closed leaves
// just its words. The outer ends of each piece are trimmed. Tag names match whole and in any case,
// so "ahref" is no link and "scripts" keeps its body, while "STYLE" loses it.
TEST(TextPanelContent, HtmlReduction)
{
    const struct {
        const char *html;
        HtmlContent expected;
    } table[] = {
        // Tags vanish without leaving spaces; entities stay as written.
        {"<p>Flow <b>high</b><br>Tom &amp; Jerry</p>", {u"Flow highTom &amp; Jerry"_s, false, {}, {}, {}}},
        {"  plain text  ", {u"plain text"_s, false, {}, {}, {}}},
        {"a < b and c", {u"a < b and c"_s, false, {}, {}, {}}},
        {"<div>See <a href=\"https://x.test/a\">the <i>manual</i></a> now, or <a href=\"https://y.test\">y</a>.</div>",
         {u"See"_s, true, u"the manual"_s, u"https://x.test/a"_s, u"now, or y."_s}},
        {"<A class='k' HREF = 'https://x.test/q' target=_blank>Docs</A>", {{}, true, u"Docs"_s, u"https://x.test/q"_s, {}}},
        {"<a href=\"https://x.test\"></a> after", {{}, true, {}, u"https://x.test"_s, u"after"_s}},
        {"<a href=\"https://x.test\">never closed", {u"never closed"_s, false, {}, {}, {}}},
        {"<a\nhref=\"u\">multi\nline</a>", {{}, true, u"multi\nline"_s, u"u"_s, {}}},
        {"<ahref=\"u\">x</a>", {u"x"_s, false, {}, {}, {}}},
        // Style and script bodies and comments are never shown; one left open runs to the end.
        {"<STYLE type=\"text/css\">p{color:red}</STYLE >Flow<!-- a <a href=\"u\">b</a> -->"
         "<script>if (a<b) x()</script> high<scripts>s</scripts>",
         {u"Flow highs"_s, false, {}, {}, {}}},
        {"<a href=\"u\">see<script>x</script></a> ok<!-- open", {{}, true, u"see"_s, u"u"_s, u"ok"_s}},
        {"before<style>never closed <b>x</b>", {u"before"_s, false, {}, {}, {}}},
    };
    for (const auto &row : table) {
        const HtmlContent got = HtmlContent::reduce(QString::fromUtf8(row.html));
        EXPECT_EQ(got.before, row.expected.before) << row.html;
        EXPECT_EQ(got.hasLink, row.expected.hasLink) << row.html;
        EXPECT_EQ(got.label, row.expected.label) << row.html;
        EXPECT_EQ(got.address, row.expected.address) << row.html;
        EXPECT_EQ(got.after, row.expected.after) << row.html;
    }
    // With an empty label the address stands in as the link text, so a link without words still
    // has something to show.
    EXPECT_EQ(HtmlContent::reduce(u"<a href='u'></a>"_s).linkText(), u"u"_s);
}

// Removing tags must not disturb the Markdown around them. Newlines inside a removed tag, comment
// or style body are kept: the style row holds four and returns four. Code spans, fences and
// indented code stay verbatim, and a fence of four tildes is not closed by three. Autolinks and
// comparisons such as "1<2>3" are no tags. Unlike in HTML reduction, a script that is never closed
// loses only its tag, not the text after it.
TEST(TextPanelContent, MarkdownKeepsTheTextBetweenInlineHtmlTags)
{
    const struct {
        const char *markdown;
        const char *expected;
    } table[] = {
        {"Dose <b>2.5</b> of <abbr title=\"a > b\">PACl</abbr><br/>now", "Dose 2.5 of PAClnow"},
        {"a <span\nclass='x'>b</span> c", "a \nb c"},
        {"<!-- note\n\nstill note -->after", "\n\nafter"},
        {"<style>\np { x }\n\n</style>\ntext", "\n\n\n\ntext"},
        {"mention <script> without end", "mention  without end"},
        {"keep `<b>code</b>` and ``a ` <i>b</i>``", "keep `<b>code</b>` and ``a ` <i>b</i>``"},
        {"escaped \\<b> and \\`<i>x</i>\\`", "escaped \\<b> and \\`x\\`"},
        {"```html\n<b>x</b>\n```\n<b>y</b>", "```html\n<b>x</b>\n```\ny"},
        {"~~~~\n<b>x</b>\n~~~\n<b>y</b>\n~~~~\n<b>z</b>", "~~~~\n<b>x</b>\n~~~\n<b>y</b>\n~~~~\nz"},
        {"para\n\n    <b>code</b>\n<b>lazy</b>", "para\n\n    <b>code</b>\nlazy"},
        {"a < b, <3, <https://x.test/a> <me@x.test> 1<2>3", "a < b, <3, <https://x.test/a> <me@x.test> 1<2>3"},
        {"<?php x ?>t<!DOCTYPE html>u", "tu"},
        {"<b", "<b"},
    };
    for (const auto &row : table) {
        EXPECT_EQ(TextPanelContent::withoutHtmlTags(QString::fromUtf8(row.markdown)), QString::fromUtf8(row.expected))
            << row.markdown;
    }
    EXPECT_EQ(TextPanelContent::markdownOf(Mode::markdown, u"<b>a</b>"_s), u"a"_s);
    // Tag removal belongs to markdown mode alone; in code mode the tags are the content.
    EXPECT_EQ(TextPanelContent::markdownOf(Mode::code, u"<b>a</b>"_s), u"```\n<b>a</b>\n```"_s);
}

// Embedded frames, objects and the fallbacks for browsers without frames or
// scripts: their bodies are never the panel's text, in HTML or Markdown, and
// an unclosed one of one kind does not keep another kind's body.
TEST(TextPanelContent, FallbackBodiesOfFramesAndObjectsAreDropped)
{
    const char *fallback = "If you are seeing this it means that your browser does not support Iframes.";
    const struct {
        // A std::string rather than a char pointer, since the first row is joined together at run
        // time.
        std::string html;
        HtmlContent expected;
    } table[] = {
        {std::string("<p>Line 2</p><iframe src=\"https://x.test/w\" width=\"100%\">") + fallback
             + " Please use an updated browser.</iframe>",
         {u"Line 2"_s, false, {}, {}, {}}},
        {"Flow<IFRAME>a</IFRAME > <object data=\"m.swf\"><param name=a>old</object>high", {u"Flow high"_s, false, {}, {}, {}}},
        {"<noscript>Turn scripts on</noscript>Level<noframes>No frames</noframes> ok", {u"Level ok"_s, false, {}, {}, {}}},
        {"<iframes>kept</iframes> <objects>kept</objects>", {u"kept kept"_s, false, {}, {}, {}}},
        {"a<iframe>never closed <a href=\"u\">x</a>", {u"a"_s, false, {}, {}, {}}},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.html);
        const HtmlContent got = HtmlContent::reduce(QString::fromStdString(row.html));
        EXPECT_EQ(got.before, row.expected.before);
        EXPECT_EQ(got.hasLink, row.expected.hasLink);
        // Catches fallback wording by itself, whatever the exact expected text of the row is.
        EXPECT_FALSE(got.before.contains(u"browser"_s));
    }
    // Markdown: the same bodies go, and an unclosed <script> does not make a
    // later, closed <iframe> keep its fallback.
    EXPECT_EQ(TextPanelContent::withoutHtmlTags(u"Notes <iframe src='u'>fallback</iframe> end"_s), u"Notes  end"_s);
    // Two of the three newlines come from inside the dropped body, so the text keeps its line.
    EXPECT_EQ(TextPanelContent::withoutHtmlTags(u"<noframes>\nold\n</noframes>\ntext"_s), u"\n\n\ntext"_s);
    EXPECT_EQ(TextPanelContent::withoutHtmlTags(u"a <script> open\n\nb <iframe>fallback</iframe> c"_s),
              u"a  open\n\nb  c"_s);
}

TEST(TextPanelContent, StyleSheetReachesHeadingsLinksCodeAndQuotes)
{
    const ds::FernloColors &colors = ds::FernloColors::light();
    const TextPanelStyleSheet sheet = TextPanelStyleSheet::of(colors, ds::FernloTypography::scaled(1));
    TextPanelLayout layout;
    // The Markdown goes straight to the layout without markdownOf, which is why the raw img tag is
    // still there to be checked below.
    layout.setContent(u"# Title\n\n## Section\n\n###### Small\n\nSee [docs](https://x.test) and `code`.\n\n"
                      "> quoted\n\n```\nline 1\nline 2\n```\n\nafter ![alt words](http://127.0.0.1:9/p.png)\n\n<img src=\"http://127.0.0.1:9/q.png\">"_s,
                      sheet, 500);
    QTextDocument &doc = layout.document();
    // Returns the format of the first character of the needle's first occurrence, so a needle must
    // not appear earlier in the text in another style. A missing needle is reported, but the
    // lambda carries on and reads the format at position 0.
    auto formatAt = [&doc](const QString &needle) {
        const int at = int(doc.toPlainText().indexOf(needle));
        EXPECT_GE(at, 0) << needle.toStdString();
        QTextCursor cursor(&doc);
        // A cursor reports the format of the character before it, so it has to stand one past the
        // needle's start.
        cursor.setPosition(at + 1);
        return cursor.charFormat();
    };
    EXPECT_EQ(formatAt(u"Title"_s).foreground().color(), colors.textPrimary);
    EXPECT_EQ(formatAt(u"Title"_s).font().pixelSize(), 24);
    EXPECT_NEAR(formatAt(u"Section"_s).font().letterSpacing(), 0.8, 0.01);
    EXPECT_EQ(formatAt(u"Section"_s).font().pixelSize(), 13);
    EXPECT_EQ(formatAt(u"Small"_s).foreground().color(), colors.textMuted);
    EXPECT_EQ(formatAt(u"docs"_s).foreground().color(), colors.accent);
    EXPECT_TRUE(formatAt(u"docs"_s).fontUnderline());
    EXPECT_TRUE(formatAt(u"code"_s).fontFamilies().toStringList().contains(u"monospace"_s));
    EXPECT_EQ(formatAt(u"quoted"_s).foreground().color(), colors.textSecondary);
    // "See" shares a paragraph with the link, so this shows that the accent colour does not spread
    // beyond the link itself.
    EXPECT_EQ(formatAt(u"See"_s).foreground().color(), colors.textPrimary);
    // One box behind the two code lines; the image is its alternative text and
    // raw HTML stays text.
    EXPECT_EQ(layout.codeBoxes().size(), 1);
    EXPECT_TRUE(doc.toPlainText().contains(u"after alt words"_s));
    EXPECT_TRUE(doc.toPlainText().contains(u"<img src="_s));
    // Stays at zero although the input names two image addresses, because neither of them becomes
    // an image in the document.
    EXPECT_EQ(layout.document().refusedResources(), 0);
}

} // namespace
} // namespace korvo
