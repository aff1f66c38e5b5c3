#pragma once

#include "design_system/tokens/glowspec.h"
#include "design_system/painters/imagepainteditem.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// The lit top rim of a card: a 1-px line along the top edge that follows the
// top corners' arcs (only their x radii count). Empty when the box is 2 px or
// less in either direction.
[[nodiscard]] QPainterPath topHighlightPath(QSizeF size, double topLeftRadius, double topRightRadius);

// Paints the top highlight over the card it sits on (TopHighlightPainter);
// it repaints only when the colour, radius or size change.
class TopHighlightPainter : public korvo::ds::ImagePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit TopHighlightPainter(QQuickItem *parent = nullptr);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    void paint(QPainter *painter) override;
    // The band along the top edge that the rim and its corner arcs cross:
    // a card's rim picture holds a few rows, not the whole card.
    [[nodiscard]] QRectF paintedArea() const override;

Q_SIGNALS:
    void colorChanged();
    void cornerRadiusChanged();

protected:
    // The rim shared by every card of this size, radius and colour.
    [[nodiscard]] QImage picture(QSize pixels, qreal ratio) override;

private:
    QColor m_color;
    double m_cornerRadius = 0;
};

// Box shadows (zero offset and spread) around a rounded rectangle the size of
// the item, painted in software so they also show under the offscreen
// platform. The blur radius maps to a normal blur of sigma 0.57735 r + 0.5.
class BoxShadowItem : public korvo::ds::ImagePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<korvo::ds::FernloBoxShadow> shadows READ shadows WRITE setShadows NOTIFY shadowsChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(double margin READ margin NOTIFY shadowsChanged)
    Q_PROPERTY(bool hollow READ hollow WRITE setHollow NOTIFY hollowChanged)

public:
    explicit BoxShadowItem(QQuickItem *parent = nullptr);
    [[nodiscard]] QList<FernloBoxShadow> shadows() const { return m_shadows; }
    void setShadows(const QList<FernloBoxShadow> &shadows);
    [[nodiscard]] double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    // Draws only the ring around the box, not what lies inside it by more
    // than the corner radius: for a box whose surface covers that opaquely.
    // The ring is four nodes, so a change of opacity (a breathing glow)
    // repaints the ring, not the card inside it.
    [[nodiscard]] bool hollow() const { return m_hollow; }
    void setHollow(bool hollow);
    void paint(QPainter *painter) override;

    // How far the shadows reach beyond the surface; the QML grows the item by it.
    [[nodiscard]] double margin() const { return m_margin; }
    [[nodiscard]] static double sigmaFor(double blurRadius) { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0; }
    // A shadow's picture with each run of equal columns (and of equal rows)
    // through its middle kept once: the corners and one column and row of
    // the edges, which pieces() stretches back over the runs. `stretch`
    // gets the runs: x, y the first column and row of each, width, height
    // their lengths (1 where nothing repeats). `keep` keeps up to that many
    // columns and rows of each run instead of one.
    [[nodiscard]] static QImage ninePatch(const QImage &whole, QRect *stretch, QSize keep = QSize(1, 1));
    // How much of each run a hollow ring's picture keeps: its edges are then
    // laid as tiles of their own size instead of one stretched column or row.
    // The raster painter draws a stretched piece pixel by pixel and an
    // unstretched one many pixels at a time, and a breathing ring redraws its
    // edges at every step. The rows match the bands the ring is drawn in.
    static constexpr QSize ringTile{256, bandDeviceRows};

Q_SIGNALS:
    void shadowsChanged();
    void cornerRadiusChanged();
    void hollowChanged();

protected:
    // The shadows shared by every item of this size, radius and shadow list;
    // with the software scene graph as a nine-patch.
    [[nodiscard]] QImage picture(QSize pixels, qreal ratio) override;
    // Hollow: the bands above, below, left and right of the box's inside.
    [[nodiscard]] QList<QRect> shownParts() const override;
    // The shown parts cut along the nine-patch's runs: the corners as they
    // are, the edges and the middle stretched from their column and row.
    [[nodiscard]] QList<Piece> pieces(qreal ratio) const override;

private:
    static void paintShadows(QPainter &painter, QSizeF size, const QList<FernloBoxShadow> &shadows,
                             double cornerRadius, double margin);
    void updateBounds();

    QList<FernloBoxShadow> m_shadows;
    double m_cornerRadius = 0;
    double m_margin = 0;
    bool m_hollow = false;
    QRect m_stretch; // the picture's runs, empty when it is drawn as it is
    QSize m_kept{1, 1}; // how many columns and rows of the runs it keeps
};

// The busy spinner's arc: `value` of a full turn from twelve o'clock, in a
// stroke of `strokeWidth`. The QML turns it while animations run.
class ArcSpinnerItem : public korvo::ds::ImagePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)

public:
    explicit ArcSpinnerItem(QQuickItem *parent = nullptr);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] double value() const { return m_value; }
    void setValue(double value);
    [[nodiscard]] double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();
    void valueChanged();
    void strokeWidthChanged();

private:
    QColor m_color;
    double m_value = 0.75;
    double m_strokeWidth = 2;
};

} // namespace korvo::ds
