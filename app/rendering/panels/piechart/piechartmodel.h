#pragma once
// The pie chart panel's C++ side in QML: PiechartModel turns the tile's input
// into slices and lays the body out for its size; PiechartDoughnut paints the
// ring with its data labels and PiechartLegend the legend entries, each from
// the model's current layout.

#include "rendering/panels/panelmodelbase.h"
#include "rendering/panels/piechart/piechartbody.h"
#include "rendering/panels/piechart/piechartgeometry.h"
#include "design_system/painters/imagepainteditem.h"

#include <QFont>
#include <QMetaObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class PiechartModel : public korvo::PanelModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF bodySize READ bodySize WRITE setBodySize NOTIFY bodySizeChanged)
    Q_PROPERTY(bool hasSlices READ hasSlices NOTIFY changed)
    Q_PROPERTY(QString noDataText READ noDataText NOTIFY changed)
    Q_PROPERTY(QString accessibleText READ accessibleText NOTIFY changed)
    Q_PROPERTY(QRectF chartRect READ chartRect NOTIFY changed)
    Q_PROPERTY(QRectF legendRect READ legendRect NOTIFY changed)
    Q_PROPERTY(QSizeF legendContentSize READ legendContentSize NOTIFY changed)
    Q_PROPERTY(bool legendShown READ legendShown NOTIFY changed)
public:
    explicit PiechartModel(QObject *parent = nullptr);

    [[nodiscard]] QSizeF bodySize() const { return m_bodySize; }
    void setBodySize(const QSizeF &size);

    [[nodiscard]] const QList<PiechartBody::Slice> &slices() const { return m_slices; }
    [[nodiscard]] bool hasSlices() const { return !m_slices.isEmpty(); }
    [[nodiscard]] QString noDataText() const { return m_noDataText; }
    [[nodiscard]] bool showLabels() const { return m_showLabels; }
    // "Filter 1: 42 m³, Filter 2: 38 m³": what the doughnut speaks.
    [[nodiscard]] QString accessibleText() const;
    [[nodiscard]] QRectF chartRect() const { return m_layout.chart; }
    [[nodiscard]] QRectF legendRect() const { return m_layout.legend; }
    [[nodiscard]] bool legendShown() const { return m_layout.legendShown; }
    [[nodiscard]] QSizeF legendContentSize() const { return m_legend.contentSize; }
    [[nodiscard]] const PiechartLegendLayout &legend() const { return m_legend; }
    [[nodiscard]] const PiechartDoughnutGeometry &doughnut() const { return m_doughnut; }
    // The 11 px regular tabular style of labels and legend, as laid out.
    [[nodiscard]] QFont textFont() const { return m_font; }

    void componentComplete() override;

Q_SIGNALS:
    void bodySizeChanged();
    void changed();

private:
    void rebuild() override;
    void relayout();
    void followTheme();

    QMetaObject::Connection m_themeWatch;
    QSizeF m_bodySize;
    QList<PiechartBody::Slice> m_slices;
    QString m_noDataText;
    bool m_showLabels = false;
    bool m_showLegend = true;
    PiechartBody::LegendPosition m_position = PiechartBody::LegendPosition::bottom;
    QFont m_font;
    PiechartLegendLayout m_legend;
    PiechartBodyLayout m_layout;
    PiechartDoughnutGeometry m_doughnut;
    bool m_laidOut = false;
};

// The ring: slices outlined 2 px in the card surface colour, and the data
// labels with straight 1 px connectors. Sized to the model's chart rect.
class PiechartDoughnut : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::PiechartModel *model READ model WRITE setModel NOTIFY modelChanged)
public:
    explicit PiechartDoughnut(QQuickItem *parent = nullptr);
    [[nodiscard]] PiechartModel *model() const { return m_model; }
    void setModel(PiechartModel *model);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void modelChanged();

private:
    QPointer<PiechartModel> m_model;
    QMetaObject::Connection m_watch;
};

// The legend entries (a round swatch and the label), at the content size;
// the QML places it in a flickable when it overflows.
class PiechartLegend : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::PiechartModel *model READ model WRITE setModel NOTIFY modelChanged)
public:
    explicit PiechartLegend(QQuickItem *parent = nullptr);
    [[nodiscard]] PiechartModel *model() const { return m_model; }
    void setModel(PiechartModel *model);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void modelChanged();

private:
    QPointer<PiechartModel> m_model;
    QMetaObject::Connection m_watch;
};

} // namespace korvo
