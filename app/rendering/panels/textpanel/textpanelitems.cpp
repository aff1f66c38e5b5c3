#include "rendering/panels/textpanel/textpanelitems.h"

#include "design_system/painters/painttally.h"

#include "design_system/theme/fernlo.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace korvo {

TextPanelModel::TextPanelModel(QObject *parent) : PanelModelBase(parent) {}

void TextPanelModel::rebuild()
{
    const Panel panel = input() ? input()->build().panel : Panel();
    m_mode = TextPanelContent::mode(panel);
    const QString content = TextPanelContent::rawContent(panel);
    m_html = isHtml() ? HtmlContent::reduce(content) : HtmlContent();
    m_markdown = isHtml() ? QString() : TextPanelContent::markdownOf(m_mode, content);
    Q_EMIT changed();
}

TextPanelMarkdown::TextPanelMarkdown(QQuickItem *parent) : ds::ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void TextPanelMarkdown::setMarkdown(const QString &markdown)
{
    if (markdown == m_markdown)
        return;
    m_markdown = markdown;
    Q_EMIT markdownChanged();
    relayout();
}

void TextPanelMarkdown::setInset(double inset)
{
    if (inset == m_inset)
        return;
    m_inset = inset;
    Q_EMIT insetChanged();
    rewrap();
}

void TextPanelMarkdown::setContentY(double y)
{
    if (y == m_contentY)
        return;
    m_contentY = y;
    Q_EMIT contentYChanged();
    update();
}

void TextPanelMarkdown::componentComplete()
{
    ds::ImagePaintedItem::componentComplete();
    if (ds::Fernlo *fernlo = ds::Fernlo::of(this))
        m_themeWatch = connect(fernlo, &ds::Fernlo::themeChanged, this, [this] { relayout(); });
    relayout();
}

void TextPanelMarkdown::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ds::ImagePaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        rewrap();
}

void TextPanelMarkdown::relayout()
{
    if (!isComponentComplete())
        return;
    const ds::Fernlo *fernlo = ds::Fernlo::of(this);
    const TextPanelStyleSheet sheet = fernlo ? TextPanelStyleSheet::of(fernlo->colors(), fernlo->type())
                                             : TextPanelStyleSheet::of(ds::FernloColors::dark(),
                                                                       ds::FernloTypography::scaled(1.0));
    const double textWidth = std::max(1.0, width() - 2 * m_inset);
    const quint64 generation = ++m_generation;
    if (m_markdown.size() < backgroundLayoutChars) {
        auto layout = std::make_shared<TextPanelLayout>();
        layout->setContent(m_markdown, sheet, textWidth);
        adopt(std::move(layout));
        return;
    }
    QPointer<TextPanelMarkdown> self(this);
    QThread *home = thread();
    QThreadPool::globalInstance()->start([self, home, generation, markdown = m_markdown, sheet, textWidth] {
        auto layout = std::make_shared<TextPanelLayout>();
        layout->setContent(markdown, sheet, textWidth);
        layout->moveToThread(home);
        // The item is checked on its own thread, where it can be deleted.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, layout] {
                if (self && self->m_generation == generation)
                    self->adopt(layout);
            },
            Qt::QueuedConnection);
    });
}

void TextPanelMarkdown::adopt(std::shared_ptr<TextPanelLayout> layout)
{
    m_layout = std::move(layout);
    m_contentHeight = m_layout->contentHeight() + 2 * m_inset;
    m_plainText = m_layout->plainText();
    Q_EMIT laidOut();
    update();
}

void TextPanelMarkdown::rewrap()
{
    if (!isComponentComplete())
        return;
    if (m_markdown.size() >= backgroundLayoutChars) {
        relayout();
        return;
    }
    m_layout->setWidth(std::max(1.0, width() - 2 * m_inset));
    m_contentHeight = m_layout->contentHeight() + 2 * m_inset;
    Q_EMIT laidOut();
    update();
}

void TextPanelMarkdown::paint(QPainter *painter)
{
    ds::PaintTally::count(this);
    painter->save();
    painter->translate(m_inset, 0);
    m_layout->paint(painter, QRectF(0, m_contentY - m_inset, width() - m_inset, height()));
    painter->restore();
}

} // namespace korvo
