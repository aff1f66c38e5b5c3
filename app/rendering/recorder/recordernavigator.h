#pragma once
// The navigator strip below an interactive recorder chart: a miniature of
// one pen over a stretch wider than the view, with the view as a box. A drag
// moves the box, a drag within 16 px of an edge moves that edge, and a drag
// that starts outside the box first centres the view there. The miniature's
// path is cached until the pens, the stretch, the size or the fetched
// ground change.

#include "design_system/painters/imagepainteditem.h"
#include "rendering/recorder/recorderchartstate.h"

#include <QPainterPath>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace korvo {

// The miniature last built, with what it was built from.
struct RecorderNavigatorCache {
    QList<RecorderSeries> pens;
    RecorderViewWindow extent;
    QSizeF size;
    std::optional<std::uint64_t> revision;
    QColor color;
    std::optional<QPainterPath> path;
    int builds = 0;
};

// Paints the strip (w × h) with the view box; rebuilds the miniature only
// when its inputs differ from `cache`.
void paintRecorderNavigator(QPainter &painter, QSizeF size, const QList<RecorderSeries> &pens,
                            const RecorderStyle &style, const RecorderViewWindow &extent,
                            const RecorderViewWindow &view, const std::shared_ptr<const Coverage> &coverage,
                            RecorderNavigatorCache &cache);

class RecorderNavigator : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::RecorderChartState *chart READ chart WRITE setChart NOTIFY chartChanged)
    Q_PROPERTY(int dragMode READ dragMode NOTIFY dragModeChanged)
    Q_PROPERTY(double extentStartMs READ extentStartMs NOTIFY extentChanged)
    Q_PROPERTY(double extentEndMs READ extentEndMs NOTIFY extentChanged)
    Q_PROPERTY(QRectF box READ box NOTIFY extentChanged)
public:
    explicit RecorderNavigator(QQuickItem *parent = nullptr);

    [[nodiscard]] RecorderChartState *chart() const { return m_chart; }
    void setChart(RecorderChartState *chart);
    [[nodiscard]] int dragMode() const { return m_drag.mode; }
    [[nodiscard]] double extentStartMs() const { return m_extent.startMs; }
    [[nodiscard]] double extentEndMs() const { return m_extent.endMs; }
    [[nodiscard]] QRectF box() const;
    [[nodiscard]] const RecorderNavigatorCache &cache() const { return m_cache; }

    Q_INVOKABLE void dragStart(double x);
    Q_INVOKABLE void dragUpdate(double x);
    Q_INVOKABLE void dragEnd();

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void chartChanged();
    void dragModeChanged();
    void extentChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void sync();
    [[nodiscard]] RecorderViewWindow view() const;

    QPointer<RecorderChartState> m_chart;
    QMetaObject::Connection m_layoutConnection;
    QMetaObject::Connection m_pensConnection;
    QMetaObject::Connection m_optionsConnection;
    RecorderViewWindow m_extent;
    RecorderViewWindow m_view;
    QList<RecorderSeries> m_pens;
    RecorderNavigatorDrag m_drag;
    RecorderNavigatorCache m_cache;
};

} // namespace korvo
