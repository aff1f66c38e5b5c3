// Dashboard-authored text panel content: the HTML reduction to texts and one
// link, and the code fence around code content.
#include "harness.h"

#include "rendering/panels/textpanel/textpanelcontent.h"

namespace korvo::fuzz {

namespace {

// No "<" that a later ">" closes: no tag is left.
bool textPanelTagFree(const QString &text)
{
    const qsizetype open = text.indexOf(u'<');
    return open < 0 || text.indexOf(u'>', open) < 0;
}

} // namespace

int textPanelHtml(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(bytes(data, size));
    const QString stripped = HtmlContent::stripTags(input);
    require(textPanelTagFree(stripped), "stripping leaves no tag");
    require(stripped.size() <= input.size(), "stripping never adds");

    const HtmlContent html = HtmlContent::reduce(input);
    require(textPanelTagFree(html.before) && textPanelTagFree(html.label) && textPanelTagFree(html.after),
            "reduced texts hold no tag");
    require(!html.address.contains(u'"') && !html.address.contains(u'\''), "the address holds no quote");
    require(html.hasLink || (html.label.isEmpty() && html.address.isEmpty() && html.after.isEmpty()),
            "no link, no link parts");

    const QString code = TextPanelContent::markdownOf(TextPanelContent::TextMode::code, input);
    const qsizetype fence = code.indexOf(u'\n');
    require(fence >= 3 && code.startsWith(QString(fence, u'`')), "a fence of backticks opens the code");
    require(code.endsWith(u'\n' + QString(fence, u'`')), "the same fence closes it");
    require(!input.contains(QString(fence, u'`')), "the content cannot close the fence");
    return 0;
}

} // namespace korvo::fuzz
