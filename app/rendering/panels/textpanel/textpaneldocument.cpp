/*
 * Turns Markdown into a styled QTextDocument of a given width and paints a window of it.
 * setContent() runs the steps in a fixed order: parse, restyle, set the width, then measure the
 * boxes behind code, because block heights depend on the fonts and margins set before. A new width
 * repeats only the last two steps. The code boxes are not part of the document: their rectangles
 * and the padding they need are kept beside it, and height and painting both add that padding, so
 * the two must change together.
 */
#include "rendering/panels/textpanel/textpaneldocument.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>

#include <algorithm>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A stretch of text by document position, with the format it had or is to get. The position holds
// only as long as no text before it is inserted or removed.
struct TextPanelRun {
    int position;
    int length;
    QTextCharFormat format;
};

// Consecutive blocks of one style: from the first one's start to the last one's end.
struct TextPanelSpan {
    int start;
    int end;
    QTextCharFormat format;
};

// The gap between blocks (paragraphs, headings, lists, quotes, code boxes).
constexpr double textPanelBlockSpacing = 8;

// Any one of the three marks is enough. Styling and box placement both ask this, so the blocks
// given code margins are the ones that get a box.
bool textPanelIsCodeBlock(const QTextBlockFormat &format)
{
    return format.hasProperty(QTextFormat::BlockCodeFence) || format.hasProperty(QTextFormat::BlockCodeLanguage)
        || format.nonBreakableLines();
}

// Sets every font property, so that nothing of the parser's font shows through, and so that blocks
// with equal font and colour yield equal formats, which applyStyleSheet() relies on to join them.
QTextCharFormat textPanelCharFormat(const QFont &font, const QColor &color)
{
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(color);
    return format;
}

} // namespace

TextPanelStyleSheet TextPanelStyleSheet::of(const ds::FernloColors &colors, const ds::FernloTypography &type)
{
    TextPanelStyleSheet sheet;
    sheet.base = type.mono.font();
    // Changed on a copy of the style, so the base font keeps its own weight.
    ds::FernloTextStyle strong = type.mono;
    strong.fontWeight = 600;
    strong.fontFeatures = QStringList{u"tnum"_s};
    sheet.strong = strong.font();
    sheet.primary = colors.textPrimary;
    sheet.secondary = colors.textSecondary;
    sheet.muted = colors.textMuted;
    sheet.accent = colors.accent;
    sheet.inlineCode = type.mono.font();
    sheet.inlineCode.setFamilies({u"monospace"_s});
    // Lets Qt choose another fixed-width font where no family called "monospace" is found.
    sheet.inlineCode.setStyleHint(QFont::Monospace);
    sheet.codeBackground = colors.surfaceRaised;
    sheet.codeBorder = colors.border;
    sheet.heading1 = type.figure.font();
    sheet.heading2 = type.overline.font();
    sheet.heading3 = type.label.font();
    return sheet;
}

// Levels 1 to 3 are primary, 4 and 5 secondary, 6 muted.
QColor TextPanelStyleSheet::headingColor(int level) const
{
    if (level <= 3)
        return primary;
    return level == 6 ? muted : secondary;
}

QFont TextPanelStyleSheet::headingFont(int level) const
{
    if (level == 1)
        return heading1;
    return level == 2 ? heading2 : heading3;
}

TextPanelTextDocument::TextPanelTextDocument(QObject *parent) : QTextDocument(parent)
{
    // Our own provider is asked before the application's default one, and
    // answering nothing leads to loadResource below.
    setResourceProvider([](const QUrl &) { return QVariant(); });
}

// The base implementation is not called, as it may read local files. The invalid QVariant stands
// for "no data".
QVariant TextPanelTextDocument::loadResource(int, const QUrl &)
{
    ++m_refused;
    return {};
}

// Starts with an empty document, so the other methods have one to work on before the first
// setContent().
TextPanelLayout::TextPanelLayout() : m_document(std::make_unique<TextPanelTextDocument>())
{
    m_document->setUndoRedoEnabled(false);
    m_document->setDocumentMargin(0);
}

TextPanelLayout::~TextPanelLayout() = default;

void TextPanelLayout::setContent(const QString &markdown, const TextPanelStyleSheet &sheet, double width)
{
    // Stored first: styling, box placement and later painting read the sheet from here.
    m_sheet = sheet;
    // A new document has no layout yet, so parsing and styling lay nothing out.
    m_document = std::make_unique<TextPanelTextDocument>();
    m_document->setUndoRedoEnabled(false);
    m_document->setDocumentMargin(0);
    m_document->setDefaultFont(sheet.base);
    // Raw HTML in Markdown stays text: it is never read as markup.
    m_document->setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub
                                                                      | QTextDocument::MarkdownNoHTML));
    applyStyleSheet();
    // At least 1, because Qt takes a negative text width as "no wrapping", and placeCodeBoxes()
    // needs boxes with a real width.
    m_document->setTextWidth(std::max(1.0, width));
    placeCodeBoxes();
}

// Fonts and margins do not depend on the width and stay. The code boxes do, since lines wrap anew
// and blocks below them move.
void TextPanelLayout::setWidth(double width)
{
    m_document->setTextWidth(std::max(1.0, width));
    placeCodeBoxes();
}

// Only the document is bound to a thread; the sheet and the boxes are plain values. It has no
// parent, which Qt requires of an object that changes threads.
void TextPanelLayout::moveToThread(QThread *thread)
{
    m_document->moveToThread(thread);
}

double TextPanelLayout::contentHeight() const
{
    return m_document->documentLayout()->documentSize().height() + m_topPad + m_bottomPad;
}

QString TextPanelLayout::plainText() const
{
    return m_document->toPlainText();
}

// Works in passes: images first, since replacing them shifts positions; then one walk that sets
// code margins and records the other formats; then the recorded formats. Nothing after the image
// pass changes the text's length, so the recorded positions stay valid.
void TextPanelLayout::applyStyleSheet()
{
    QTextCursor cursor(m_document.get());
    // Images become their alternative text; nothing is fetched for them.
    QList<TextPanelRun> images;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                images.append({fragment.position(), fragment.length(), fragment.charFormat()});
        }
    }
    // Back to front, so the positions still to be visited do not move. With images at 3 and 10, a
    // five-character text put in at 3 first would push the second image to 14.
    for (auto it = images.crbegin(); it != images.crend(); ++it) {
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        // Carries neither image nor link format, so an image inside a link becomes ordinary text.
        // An image without alternative text just disappears.
        QTextCharFormat plain;
        plain.setFont(m_sheet.base);
        cursor.insertText(it->format.stringProperty(QTextFormat::ImageAltText), plain);
    }

    // Blocks of one style in a row are formatted in one step; only fragments
    // that differ from their block (links, code, strong, emphasis) in another.
    QList<TextPanelSpan> spans;
    QList<TextPanelSpan> spaced;  // blocks followed by the block spacing
    QList<TextPanelRun> runs;
    bool inCode = false;
    QTextBlock previousCode;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        const int heading = blockFormat.headingLevel();
        const bool code = textPanelIsCodeBlock(blockFormat);
        const bool quote = blockFormat.intProperty(QTextFormat::BlockQuoteLevel) > 0;
        QFont font = m_sheet.base;
        QColor color = quote ? m_sheet.secondary : m_sheet.primary;
        // A heading's look wins over code, and code over a quote's colour.
        if (heading > 0) {
            font = m_sheet.headingFont(heading);
            color = m_sheet.headingColor(heading);
        } else if (code) {
            font = m_sheet.inlineCode;
            color = m_sheet.primary;
        }
        if (code) {
            // The box's inner padding plus its border of 1, so 13 with the default inset.
            const double inset = m_sheet.codeInset + 1;
            blockFormat.setLeftMargin(inset);
            blockFormat.setRightMargin(inset);
            // paint() draws the box, so the block must not fill its own background over it.
            blockFormat.setBackground(Qt::NoBrush);
            // Only the first block of a row of code blocks gets the gap above, 13 + 8 = 21 by
            // default; the row shares one box.
            if (!inCode)
                blockFormat.setTopMargin(inset + textPanelBlockSpacing);
            blockFormat.setBottomMargin(0);
            cursor.setPosition(block.position());
            cursor.setBlockFormat(blockFormat);
            previousCode = block;
        } else if (inCode && previousCode.isValid()) {
            // The row has ended, which shows only at the block after it. Its last block's format
            // is read back, so the margins set above are kept.
            QTextBlockFormat last = previousCode.blockFormat();
            last.setBottomMargin(m_sheet.codeInset + 1 + textPanelBlockSpacing);
            cursor.setPosition(previousCode.position());
            cursor.setBlockFormat(last);
        }
        inCode = code;
        if (!code) {
            // A list is spaced after its last item only.
            const QTextList *list = block.textList();
            // In a list of three items only the third passes. At the document's end the next block
            // has no list, so the last item passes as well.
            const bool spacedAfter = !list || block.next().textList() != list;
            if (spacedAfter) {
                if (!spaced.isEmpty() && spaced.last().end == block.position() - 1)
                    spaced.last().end = block.position() + block.length() - 1;
                else
                    spaced.append({block.position(), block.position() + block.length() - 1, {}});
            }
        }
        const QTextCharFormat plain = textPanelCharFormat(font, color);
        // The position of the block's closing separator. A block at 0 with five characters has
        // length 6 and end 5; the next starts at 6, so 5 == 6 - 1 marks them as neighbours.
        const int end = block.position() + block.length() - 1;
        if (!spans.isEmpty() && spans.last().format == plain && spans.last().end == block.position() - 1)
            spans.last().end = end;
        else
            spans.append({block.position(), end, plain});

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat old = fragment.charFormat();
            // Skips fragments the block's format already covers. In headings and code, weight and
            // fixed pitch do not count, because the font there is set by the block.
            if (!old.isAnchor() && !old.fontItalic() && !old.fontStrikeOut()
                && (heading > 0 || code || (!old.fontFixedPitch() && old.fontWeight() <= QFont::Normal)))
                continue;
            QFont f = font;
            QColor c = color;
            if (heading == 0 && !code) {
                const bool strong = old.fontWeight() > QFont::Normal;
                if (old.fontFixedPitch())
                    f = m_sheet.inlineCode;
                else if (strong)
                    f = m_sheet.strong;
                // Reached by strong inline code too, which keeps the code font and only gains
                // weight.
                if (strong)
                    f.setWeight(QFont::DemiBold);
            }
            if (old.fontItalic())
                f.setItalic(true);
            if (old.fontStrikeOut())
                f.setStrikeOut(true);
            QTextCharFormat format = textPanelCharFormat(f, c);
            // In headings and code a link keeps the surrounding look and loses its address.
            if (old.isAnchor() && heading == 0 && !code) {
                format.setForeground(m_sheet.accent);
                format.setFontUnderline(true);
                format.setAnchor(true);
                format.setAnchorHref(old.anchorHref());
            }
            runs.append({fragment.position(), fragment.length(), format});
        }
    }
    // A code block that ends the document has no block after it to close the row in the loop.
    if (inCode && previousCode.isValid()) {
        QTextBlockFormat last = previousCode.blockFormat();
        last.setBottomMargin(m_sheet.codeInset + 1 + textPanelBlockSpacing);
        cursor.setPosition(previousCode.position());
        cursor.setBlockFormat(last);
    }
    // Holds the bottom margin alone and is merged, so heading level, quote level and other block
    // properties survive.
    QTextBlockFormat spacing;
    spacing.setBottomMargin(textPanelBlockSpacing);
    for (const TextPanelSpan &span : spaced) {
        cursor.setPosition(span.start);
        cursor.setPosition(span.end, QTextCursor::KeepAnchor);
        cursor.mergeBlockFormat(spacing);
    }
    for (const TextPanelSpan &span : spans) {
        cursor.setPosition(span.start);
        cursor.setPosition(span.end, QTextCursor::KeepAnchor);
        // The block's own character format also gives empty lines their height; the next call
        // reaches only the text.
        cursor.setBlockCharFormat(span.format);
        cursor.setCharFormat(span.format);
    }
    // Must follow the spans, whose formats would otherwise overwrite links, emphasis and inline
    // code.
    for (const TextPanelRun &run : runs) {
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
}

void TextPanelLayout::placeCodeBoxes()
{
    m_codeBoxes.clear();
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    // Block positions are final only once the whole document is laid out.
    (void)layout->documentSize();
    const double width = m_document->textWidth();
    QRectF box;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (textPanelIsCodeBlock(block.blockFormat())) {
            const QRectF r = layout->blockBoundingRect(block);
            const QTextLayout *lines = block.layout();
            const double top = lines ? lines->position().y() : r.top();
            const double bottom = top + (lines ? lines->boundingRect().height() : r.height());
            const QRectF text(0, top, width, bottom - top);
            // A null box means that no row is open. The text width is at least 1, so a box once
            // begun is never null.
            box = box.isNull() ? text : box.united(text);
            continue;
        }
        if (!box.isNull()) {
            // Grows the box up and down into the margins: text from 21 to 69 gives a box from 9 to
            // 81 with an inset of 12.
            m_codeBoxes.append(box.adjusted(0, -m_sheet.codeInset, 0, m_sheet.codeInset));
            box = QRectF();
        }
    }
    if (!box.isNull())
        m_codeBoxes.append(box.adjusted(0, -m_sheet.codeInset, 0, m_sheet.codeInset));
    // Qt drops the top margin of the document's first block and the bottom
    // margin of its last: a box there would stick out of the content.
    const double height = layout->documentSize().height();
    // A box at the very top starts at -12, so the padding is 13 and the box moves to 1, leaving
    // room for its border. Both paddings are taken before the boxes move; otherwise the top one
    // would count twice in contentHeight().
    m_topPad = m_codeBoxes.isEmpty() ? 0 : std::max(0.0, 1 - m_codeBoxes.constFirst().top());
    m_bottomPad = m_codeBoxes.isEmpty() ? 0 : std::max(0.0, m_codeBoxes.constLast().bottom() + 1 - height);
    for (QRectF &box : m_codeBoxes)
        box.translate(0, m_topPad);
}

void TextPanelLayout::paint(QPainter *painter, const QRectF &window) const
{
    painter->save();
    painter->translate(-window.topLeft());
    painter->setRenderHint(QPainter::Antialiasing);
    for (const QRectF &box : m_codeBoxes) {
        if (!box.intersects(window))
            continue;
        painter->setPen(QPen(m_sheet.codeBorder, 1));
        painter->setBrush(m_sheet.codeBackground);
        // The pen is 1 wide and centred on the outline, so half a unit inwards keeps the border
        // inside the box.
        painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), m_sheet.codeRadius, m_sheet.codeRadius);
    }
    // The boxes already include the top padding, the text does not. The clip is shifted back to
    // match: with padding 13 and a window at 100 it starts at 87, and that line is painted at 87 +
    // 13 - 100 = 0.
    painter->translate(0, m_topPad);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = window.translated(0, -m_topPad);
    context.palette.setColor(QPalette::Text, m_sheet.primary);
    m_document->documentLayout()->draw(painter, context);
    painter->restore();
}

} // namespace korvo
