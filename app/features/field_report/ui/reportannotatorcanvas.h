#pragma once
// The annotator's canvas: the screenshot fitted into the item with the marks
// over it, drawn by the same painter as the picture that is sent, and the
// drag gesture that draws a mark. A drag ends its mark on release and on
// cancel (the pointer taken away, the window losing it).

#include "features/field_report/ui/reportannotatormodel.h"

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace korvo::fieldreportui {

class ReportAnnotatorCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::fieldreportui::ReportAnnotatorModel *annotator READ annotator WRITE setAnnotator NOTIFY
                   annotatorChanged)
    Q_PROPERTY(QColor markColour READ markColour WRITE setMarkColour NOTIFY lookChanged)
    Q_PROPERTY(QColor borderColour READ borderColour WRITE setBorderColour NOTIFY lookChanged)

public:
    explicit ReportAnnotatorCanvas(QQuickItem *parent = nullptr);

    [[nodiscard]] ReportAnnotatorModel *annotator() const { return m_annotator; }
    void setAnnotator(ReportAnnotatorModel *annotator);
    [[nodiscard]] QColor markColour() const { return m_markColour; }
    void setMarkColour(const QColor &colour);
    [[nodiscard]] QColor borderColour() const { return m_borderColour; }
    void setBorderColour(const QColor &colour);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void annotatorChanged();
    void lookChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    void endDrag();

    QPointer<ReportAnnotatorModel> m_annotator;
    QMetaObject::Connection m_changed;
    QColor m_markColour;
    QColor m_borderColour;
    bool m_dragging = false;
};

} // namespace korvo::fieldreportui
