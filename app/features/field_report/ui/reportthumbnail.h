#pragma once
// A report's picture as a small thumbnail: it covers the item, aligned to
// the top, without the user's marks.

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace korvo::fieldreportui {

// The part of an image of `image` size that covers a box of `box` size,
// aspect kept, taken from the top and centred across.
[[nodiscard]] QRectF coverTopSource(QSizeF image, QSizeF box);

class ReportThumbnail : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)

public:
    explicit ReportThumbnail(QQuickItem *parent = nullptr);

    [[nodiscard]] QImage image() const { return m_image; }
    void setImage(const QImage &image);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void imageChanged();

private:
    QImage m_image;
};

} // namespace korvo::fieldreportui
