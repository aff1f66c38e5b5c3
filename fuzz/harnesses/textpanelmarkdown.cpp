// Dashboard-authored Markdown of a text panel: parsed, styled, laid out at
// two widths and painted. The laid-out document must hold no image (they
// become their alternative text) and load nothing, and its height must be a
// finite size.
#include "guiapp.h"
#include "harness.h"

#include "rendering/panels/textpanel/textpanelcontent.h"
#include "rendering/panels/textpanel/textpaneldocument.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>

#include <cmath>

namespace korvo::fuzz {

namespace {

bool holdsImage(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().isValid() && it.fragment().charFormat().isImageFormat())
                return true;
        }
    }
    return false;
}

} // namespace

int textPanelMarkdown(const uint8_t *data, size_t size)
{
    ensureGuiApplication();
    static const TextPanelStyleSheet sheet =
        TextPanelStyleSheet::of(ds::FernloColors::dark(), ds::FernloTypography::scaled(1.0));
    const QString content = QString::fromUtf8(bytes(data, size));
    const QString markdown = TextPanelContent::markdownOf(TextPanelContent::TextMode::markdown, content);

    TextPanelLayout layout;
    layout.setContent(markdown, sheet, 280);
    require(!holdsImage(layout.document()), "no image in the document");
    const double narrow = layout.contentHeight();
    require(std::isfinite(narrow) && narrow >= 0, "a finite height");
    for (const QRectF &box : layout.codeBoxes())
        require(std::isfinite(box.y()) && std::isfinite(box.height()) && box.height() >= 0, "finite code boxes");

    layout.setWidth(900);
    const double wide = layout.contentHeight();
    require(std::isfinite(wide) && wide >= 0, "a finite height when wide");

    QImage image(280, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layout.paint(&painter, QRectF(0, std::max(0.0, wide / 2 - 80), 280, 160));
    painter.end();
    (void)layout.plainText();
    return 0;
}

} // namespace korvo::fuzz
