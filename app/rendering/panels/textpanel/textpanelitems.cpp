#include "rendering/panels/textpanel/textpanelitems.h"

#include "design_system/painters/painttally.h"

#include "design_system/theme/fernlo.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <functional>
#include <utility>

namespace korvo {

namespace {

// Makes one long text's layout and then waits until that layout is dropped.
// The font engines a layout was made with belong to the thread that made it
// (FreeType's faces die with the thread), so the thread outlives the layout,
// and no later layout shares its engines while this one is painted.
class LayoutThread final : public QThread {
public:
    void start(std::function<void()> job)
    {
        m_job = std::move(job);
        QThread::start(QThread::LowPriority);
    }
    // Lets the thread end once its job is done, and joins it.
    void finish()
    {
        m_finish.release();
        wait();
    }

protected:
    void run() override
    {
        m_job();
        m_job = nullptr;
        m_finish.acquire();
    }

private:
    std::function<void()> m_job;
    QSemaphore m_finish;
};

// A copy whose font state is its own: copies of a font share one engine cache,
// which the thread that uses it rewrites.
QFont unsharedFont(const QFont &font)
{
    QFont copy = font;
    copy.setUnderline(!font.underline());
    copy.setUnderline(font.underline());
    copy.setResolveMask(font.resolveMask());
    return copy;
}

TextPanelStyleSheet unshared(TextPanelStyleSheet sheet)
{
    for (QFont *font : {&sheet.base, &sheet.strong, &sheet.inlineCode, &sheet.heading1, &sheet.heading2, &sheet.heading3})
        *font = unsharedFont(*font);
    return sheet;
}

} // namespace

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
    if (m_layingOut) {
        m_relayoutWaiting = true;
        return;
    }
    m_layingOut = true;
    QPointer<TextPanelMarkdown> self(this);
    QThread *home = thread();
    auto *worker = new LayoutThread;
    worker->start([self, home, worker, generation, markdown = m_markdown, sheet = unshared(sheet), textWidth] {
        auto *layout = new TextPanelLayout;
        layout->setContent(markdown, sheet, textWidth);
        layout->moveToThread(home);
        // The item is checked on its own thread, where it can be deleted.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, layout, worker] {
                // The worker thread stays until its layout is dropped.
                std::shared_ptr<TextPanelLayout> owned(layout, [worker](TextPanelLayout *done) {
                    delete done;
                    worker->finish();
                    delete worker;
                });
                if (!self)
                    return;
                self->m_layingOut = false;
                if (self->m_generation == generation)
                    self->adopt(std::move(owned));
                if (std::exchange(self->m_relayoutWaiting, false))
                    self->relayout();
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
