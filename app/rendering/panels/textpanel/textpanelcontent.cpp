#include "rendering/panels/textpanel/textpanelcontent.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

TextPanelContent::TextMode TextPanelContent::mode(const Panel &panel)
{
    const QJsonValue mode = panel.options.value("mode"_L1);
    if (mode == QJsonValue(u"html"_s))
        return TextMode::html;
    if (mode == QJsonValue(u"code"_s))
        return TextMode::code;
    return TextMode::markdown;
}

QString TextPanelContent::rawContent(const Panel &panel)
{
    const QJsonValue content = panel.options.value("content"_L1);
    return content.isString() ? content.toString() : QString();
}

QString TextPanelContent::markdownOf(TextMode mode, const QString &content)
{
    if (mode == TextMode::markdown)
        return withoutHtmlTags(content);
    if (mode != TextMode::code)
        return content;
    // A fence of three backticks would end at the content's own fence line.
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const QChar c : content) {
        run = c == u'`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    const QString fence(std::max<qsizetype>(3, longest + 1), u'`');
    return fence + u'\n' + content + u'\n' + fence;
}

namespace {

// The opening of an element whose body is never shown as text, as a whole
// tag name (any case) at `at`: the name's length with its "<", else 0. Beside
// scripts and style sheets these are the elements whose body is a fallback
// for browsers that cannot show them ("your browser does not support
// iframes") or content for a browser without scripts.
qsizetype textPanelHiddenOpen(QStringView text, qsizetype at)
{
    for (const QLatin1StringView name :
         {"<script"_L1, "<style"_L1, "<iframe"_L1, "<object"_L1, "<noscript"_L1, "<noframes"_L1}) {
        if (!text.sliced(at).startsWith(name, Qt::CaseInsensitive))
            continue;
        const qsizetype after = at + name.size();
        if (after == text.size() || text[after].isSpace() || text[after] == u'>' || text[after] == u'/')
            return name.size();
    }
    return 0;
}

// Where the element opened at `at` (by textPanelHiddenOpen) ends: after the
// ">" of its closing tag, or -1 when it is never closed.
qsizetype textPanelHiddenEnd(QStringView text, qsizetype at, qsizetype nameLength)
{
    const QString closing = u"</"_s + text.sliced(at + 1, nameLength - 1).toString();
    qsizetype from = at + nameLength;
    while (true) {
        const qsizetype close = text.indexOf(closing, from, Qt::CaseInsensitive);
        if (close < 0)
            return -1;
        const qsizetype after = close + closing.size();
        if (after == text.size() || text[after].isSpace() || text[after] == u'>' || text[after] == u'/') {
            const qsizetype gt = text.indexOf(u'>', after);
            return gt < 0 ? text.size() : gt + 1;
        }
        from = after;
    }
}

// The line breaks of a removed stretch, so the lines around it stay apart.
void textPanelKeepBreaks(QString &out, QStringView removed)
{
    for (const QChar c : removed) {
        if (c == u'\n')
            out += c;
    }
}

// A fence line of three or more backticks or tildes after at most three
// blanks: its character and length, else a null character.
std::pair<QChar, qsizetype> textPanelFence(QStringView line)
{
    qsizetype at = 0;
    while (at < line.size() && at < 4 && line[at] == u' ')
        ++at;
    if (at > 3 || at >= line.size() || (line[at] != u'`' && line[at] != u'~'))
        return {QChar(), 0};
    const QChar c = line[at];
    qsizetype run = 0;
    while (at + run < line.size() && line[at + run] == c)
        ++run;
    if (run < 3 || (c == u'`' && line.sliced(at + run).contains(u'`')))
        return {QChar(), 0};
    return {c, run};
}

qsizetype textPanelRun(QStringView text, qsizetype at)
{
    qsizetype run = 1;
    while (at + run < text.size() && text[at + run] == text[at])
        ++run;
    return run;
}

// The ASCII punctuation a backslash escapes in Markdown.
bool textPanelEscapable(QChar c)
{
    return QStringView(u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~").contains(c);
}

qsizetype textPanelIndent(QStringView line)
{
    qsizetype width = 0;
    for (const QChar c : line) {
        if (c == u' ')
            ++width;
        else if (c == u'\t')
            width += 4 - width % 4;
        else
            break;
    }
    return width;
}

} // namespace

QString TextPanelContent::withoutHtmlTags(const QString &markdown)
{
    // An open or closing tag, a declaration or a processing
    // instruction, as Markdown's raw HTML reads them.
    static const QRegularExpression tag(
        uR"(<[A-Za-z][A-Za-z0-9-]*+(?:\s++[A-Za-z_:][A-Za-z0-9_.:-]*+(?:\s*+=\s*+(?:[^\s"'=<>`]++|'[^']*+'|"[^"]*+"))?+)*+\s*+/?>)"_s
        uR"(|</[A-Za-z][A-Za-z0-9-]*+\s*+>|<![A-Za-z][^>]*+>|<\?(?:[^?]|\?(?!>))*+\?>)"_s);
    const QStringView text(markdown);
    QString out;
    out.reserve(markdown.size());
    qsizetype i = 0;
    QChar fenceChar;
    qsizetype fenceLength = 0;
    bool previousBlank = true;
    bool inIndentedCode = false;
    qsizetype codeSpan = 0;
    bool atLineStart = true;
    // Once a search for a closing "-->" or end tag fails, later ones would
    // too: remembered, so that many unclosed openings stay linear.
    bool commentCloses = true;
    QHash<QString, bool> hiddenCloses; // by the hidden element's name
    while (i < text.size()) {
        if (atLineStart) {
            atLineStart = false;
            const qsizetype end = text.indexOf(u'\n', i);
            const qsizetype next = end < 0 ? text.size() : end + 1;
            const QStringView line = text.sliced(i, (end < 0 ? text.size() : end) - i);
            const bool blank = line.trimmed().isEmpty();
            bool verbatim = false;
            if (fenceLength > 0) {
                const auto [c, run] = textPanelFence(line);
                if (c == fenceChar && run >= fenceLength && line.trimmed().size() == run)
                    fenceLength = 0;
                verbatim = true;
            } else if (codeSpan == 0) {
                if (const auto [c, run] = textPanelFence(line); run > 0) {
                    fenceChar = c;
                    fenceLength = run;
                    verbatim = true;
                } else if (!blank && textPanelIndent(line) >= 4 && (previousBlank || inIndentedCode)) {
                    inIndentedCode = true;
                    verbatim = true;
                } else {
                    inIndentedCode = false;
                }
            }
            if (blank)
                codeSpan = 0; // a code span never crosses a blank line
            previousBlank = blank;
            if (verbatim || blank) {
                out += text.sliced(i, next - i);
                i = next;
                atLineStart = true;
                continue;
            }
        }
        const QChar c = text[i];
        if (c == u'\n') {
            out += c;
            ++i;
            atLineStart = true;
            continue;
        }
        if (codeSpan > 0) {
            // Inside a code span only the closing backtick run counts.
            if (c == u'`') {
                const qsizetype run = textPanelRun(text, i);
                if (run == codeSpan)
                    codeSpan = 0;
                out += text.sliced(i, run);
                i += run;
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        if (c == u'\\' && i + 1 < text.size() && textPanelEscapable(text[i + 1])) {
            out += text.sliced(i, 2);
            i += 2;
            continue;
        }
        if (c == u'`') {
            codeSpan = textPanelRun(text, i);
            out += text.sliced(i, codeSpan);
            i += codeSpan;
            continue;
        }
        if (c != u'<') {
            out += c;
            ++i;
            continue;
        }
        qsizetype skipTo = -1;
        if (text.sliced(i).startsWith(u"<!--"_s)) {
            const qsizetype close = commentCloses ? text.indexOf(u"-->"_s, i + 4) : -1;
            commentCloses = close >= 0;
            skipTo = close < 0 ? -1 : close + 3;
        } else if (const qsizetype name = textPanelHiddenOpen(text, i); name > 0) {
            const QString key = text.sliced(i + 1, name - 1).toString().toLower();
            if (hiddenCloses.value(key, true)) {
                skipTo = textPanelHiddenEnd(text, i, name);
                hiddenCloses.insert(key, skipTo >= 0);
            }
        }
        if (skipTo < 0) {
            const QRegularExpressionMatch match =
                tag.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (match.hasMatch())
                skipTo = match.capturedEnd(0);
        }
        if (skipTo < 0) {
            out += c;
            ++i;
            continue;
        }
        textPanelKeepBreaks(out, text.sliced(i, skipTo - i));
        i = skipTo;
    }
    return out;
}

QString HtmlContent::dropHidden(const QString &html)
{
    const QStringView text(html);
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'<', i);
        if (open < 0)
            break;
        qsizetype skipTo = -1;
        if (text.sliced(open).startsWith(u"<!--"_s)) {
            const qsizetype close = text.indexOf(u"-->"_s, open + 4);
            skipTo = close < 0 ? text.size() : close + 3;
        } else if (const qsizetype name = textPanelHiddenOpen(text, open); name > 0) {
            const qsizetype end = textPanelHiddenEnd(text, open, name);
            skipTo = end < 0 ? text.size() : end;
        }
        if (skipTo < 0) {
            out += text.sliced(i, open + 1 - i);
            i = open + 1;
            continue;
        }
        out += text.sliced(i, open - i);
        i = skipTo;
    }
    out += text.sliced(i);
    return out;
}

QString HtmlContent::stripTags(const QString &html)
{
    // "<[^>]*>" removed match by match, in one pass.
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    while (i < html.size()) {
        const qsizetype open = html.indexOf(u'<', i);
        if (open < 0)
            break;
        const qsizetype close = html.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        out += QStringView(html).mid(i, open - i);
        i = close + 1;
    }
    out += QStringView(html).mid(i);
    return out;
}

HtmlContent HtmlContent::reduce(const QString &source)
{
    const QString html = dropHidden(source);
    static const QRegularExpression anchor(
        uR"(<a\s+[^>]*href\s*=\s*["']([^"']*)["'][^>]*>(.*?)</a>)"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    HtmlContent content;
    // Only an anchor that a later "</a>" closes can match: searching no
    // further than the last one keeps long unclosed markup linear.
    const qsizetype lastClose = html.lastIndexOf(u"</a>"_s, -1, Qt::CaseInsensitive);
    const QRegularExpressionMatch match =
        lastClose < 0 ? QRegularExpressionMatch() : anchor.match(QStringView(html).left(lastClose + 4));
    if (!match.hasMatch()) {
        content.before = stripTags(html).trimmed();
        return content;
    }
    content.hasLink = true;
    content.address = match.captured(1);
    content.label = stripTags(match.captured(2)).trimmed();
    content.before = stripTags(html.left(match.capturedStart(0))).trimmed();
    content.after = stripTags(html.mid(match.capturedEnd(0))).trimmed();
    return content;
}

} // namespace korvo
