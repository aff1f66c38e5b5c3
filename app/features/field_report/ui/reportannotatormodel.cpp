/*
 * Holds the decoded screenshot and passes editing calls on to the ReportAnnotator state, emitting
 * changed so that views read everything again. load decodes in the background and ends in
 * setImage, which either stores the picture or emits pictureFailed. Until a picture is stored,
 * start and extend do nothing.
 */
#include "features/field_report/ui/reportannotatormodel.h"

#include "core/kernel/async.h"

#include <QPointer>

namespace korvo::fieldreportui {

QImage decodeScreenshot(const QByteArray &png)
{
    // QImage reads the first frame only and lets its reader go on return.
    return QImage::fromData(png, "PNG");
}

ReportAnnotatorModel::ReportAnnotatorModel(const ReportMarkup &start, QObject *parent)
    : QObject(parent)
    , m_state(start)
{
}

void ReportAnnotatorModel::load(QByteArray png)
{
    // The bytes are moved into the closure, so the background work owns them and does not depend
    // on the caller or this model.
    const Future<QImage> decoding = offThread<QImage>([png = std::move(png)] { return decodeScreenshot(png); });
    decoding.whenSettled([self = QPointer<ReportAnnotatorModel>(this)](const Future<QImage> &settled) {
        // A page closed meanwhile lets the picture go unused.
        if (self)
            self->setImage(settled.hasError() ? QImage() : settled.value());
    });
}

void ReportAnnotatorModel::setImage(const QImage &image)
{
    // A null image leaves any earlier picture and its size in place, and changed is not emitted.
    if (image.isNull()) {
        Q_EMIT pictureFailed();
        return;
    }
    m_image = image;
    // The state gets the size before changed goes out, so listeners see a picture and an image
    // size that match.
    m_state.setImageSize(image.size());
    Q_EMIT changed();
}

ReportAnnotatorModel::Tool ReportAnnotatorModel::tool() const
{
    return m_state.tool() == MarkupTool::circle ? Circle : Hide;
}

void ReportAnnotatorModel::setTool(Tool tool)
{
    const MarkupTool wanted = tool == Circle ? MarkupTool::circle : MarkupTool::redact;
    if (m_state.tool() == wanted)
        return;
    m_state.setTool(wanted);
    Q_EMIT changed();
}

void ReportAnnotatorModel::start(QPointF point, QSizeF canvasSize)
{
    if (!decoded())
        return;
    m_state.start(point, canvasSize);
    Q_EMIT changed();
}

void ReportAnnotatorModel::extend(QPointF point, QSizeF canvasSize)
{
    if (!decoded())
        return;
    m_state.extend(point, canvasSize);
    Q_EMIT changed();
}

void ReportAnnotatorModel::finish()
{
    // Finishing with no mark under way is harmless and emits nothing, so the canvas may call this
    // for a drag that began before the picture was decoded.
    if (!m_state.pending())
        return;
    m_state.finish();
    Q_EMIT changed();
}

void ReportAnnotatorModel::undo()
{
    m_state.undo();
    Q_EMIT changed();
}

void ReportAnnotatorModel::clear()
{
    m_state.clear();
    Q_EMIT changed();
}

void ReportAnnotatorModel::done()
{
    Q_EMIT confirmed();
}

} // namespace korvo::fieldreportui
