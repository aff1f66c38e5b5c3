#pragma once
// What a dashboard "text" panel shows, decided from its options: Markdown, a
// verbatim code block, or HTML reduced to its text and its first link. The
// HTML is never parsed as a document; nothing here loads anything.

#include "data/sitedata/model/dashboard.h"

#include <QString>

namespace korvo {

class TextPanelContent {
public:
    enum class TextMode { markdown, html, code };

    // "html" and "code" as named; anything else, a missing entry included, Markdown.
    [[nodiscard]] static TextMode mode(const Panel &panel);
    // The "content" option when it is a text, else the empty text.
    [[nodiscard]] static QString rawContent(const Panel &panel);
    // The Markdown of the Markdown and code modes: code becomes one fenced
    // block, its fence longer than any backtick run inside it; Markdown loses
    // its inline HTML tags (see withoutHtmlTags).
    [[nodiscard]] static QString markdownOf(TextMode mode, const QString &content);
    // Markdown with its HTML tags, comments and the bodies of <script>,
    // <style>, <iframe>, <object>, <noscript> and <noframes> removed, the text between tags kept. Code spans, fenced and
    // indented code and backslash escapes stay as written.
    [[nodiscard]] static QString withoutHtmlTags(const QString &markdown);
};

// HTML reduced to plain texts: the text before the first anchor, the anchor's
// label and address, and the text after it (later anchors as plain text).
// Without an anchor, `before` holds the whole text.
struct HtmlContent {
    QString before;
    bool hasLink = false;
    QString label;   // tags stripped and trimmed; may be empty
    QString address;
    QString after;

    // The text the link shows: the label, or the address when it is empty.
    [[nodiscard]] QString linkText() const { return label.isEmpty() ? address : label; }

    [[nodiscard]] static HtmlContent reduce(const QString &html);
    // Removes every "<...>" (a "<" without a later ">" stays); entities are kept as written.
    [[nodiscard]] static QString stripTags(const QString &html);
    // Removes comments and <script>, <style>, <iframe>, <object>, <noscript>
    // and <noframes> elements with their bodies;
    // one left open runs to the end, as in a browser.
    [[nodiscard]] static QString dropHidden(const QString &html);

    friend bool operator==(const HtmlContent &, const HtmlContent &) = default;
};

} // namespace korvo
