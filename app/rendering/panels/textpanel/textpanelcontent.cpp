#include "rendering/panels/textpanel/textpanelcontent.h"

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

HtmlContent HtmlContent::reduce(const QString &html)
{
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
