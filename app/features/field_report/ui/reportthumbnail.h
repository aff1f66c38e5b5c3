#pragma once
// A report's picture as a small thumbnail: it covers the item, aligned to
// the top, without the user's marks.

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace korvo::fieldreportui {

// The part of an image of `image` size that covers a box of `box` size,
// aspect kept, taken from the top and centred across.
[[nodiscard]] QRectF coverTopSource(QSizeF image, QSizeF box);

class FieldReportComposerModel;

// Draws the picture of `composer`'s report.
class ReportThumbnail : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::fieldreportui::FieldReportComposerModel *composer READ composer WRITE setComposer NOTIFY
                   composerChanged)

public:
    explicit ReportThumbnail(QQuickItem *parent = nullptr);

    [[nodiscard]] FieldReportComposerModel *composer() const { return m_composer; }
    void setComposer(FieldReportComposerModel *composer);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void composerChanged();

private:
    QPointer<FieldReportComposerModel> m_composer;
    QMetaObject::Connection m_changes;
};

} // namespace korvo::fieldreportui
