/*
 * Declares two items that draw nothing themselves: QML writes their inputs and binds to their
 * results. The results sit in members that relayout() alone writes, so the getters cost no layout
 * work. Inputs and results have separate change signals, and a binding on a result is re-evaluated
 * only once a pass has finished.
 */
#pragma once
// The C++ items behind the bar-gauge body's QML: the list layout (anatomy,
// row height, scrolling and shared columns for its size) and one bar (where
// its value, title and gauge go and how far the value text shrinks). Both
// recompute on their size, their inputs and the theme.

#include "rendering/panels/bargauge/bargaugebars.h"
#include "rendering/panels/bargauge/bargaugemodel.h"

#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// Places the parts of one bar. The five inputs share one signal and the five results another, so a
// single change re-evaluates every binding of its group. The results hold their defaults until the
// component is complete.
class BargaugeBarItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::BargaugeBar bar READ bar WRITE setBar NOTIFY inputsChanged)
    Q_PROPERTY(int anatomy READ anatomy WRITE setAnatomy NOTIFY inputsChanged)
    Q_PROPERTY(bool vertical READ vertical WRITE setVertical NOTIFY inputsChanged)
    Q_PROPERTY(double titleWidth READ titleWidth WRITE setTitleWidth NOTIFY inputsChanged)
    Q_PROPERTY(double valueWidth READ valueWidth WRITE setValueWidth NOTIFY inputsChanged)
    Q_PROPERTY(QRectF valueBox READ valueBox NOTIFY geometryChanged)
    Q_PROPERTY(QRectF titleBox READ titleBox NOTIFY geometryChanged)
    Q_PROPERTY(QRectF gaugeBox READ gaugeBox NOTIFY geometryChanged)
    Q_PROPERTY(bool titleCentred READ titleCentred NOTIFY geometryChanged)
    Q_PROPERTY(double valueScale READ valueScale NOTIFY geometryChanged)
public:
    // Same order as bargauge::BarAnatomy.
    enum Anatomy { Standalone, TitleAbove, TitleLeft, TitleBelow };
    // relayout() casts the number straight to bargauge::BarAnatomy, so a new entry needs the same
    // position in both enums and a wider clamp there.
    Q_ENUM(Anatomy)

    explicit BargaugeBarItem(QQuickItem *parent = nullptr);

    [[nodiscard]] BargaugeBar bar() const { return m_bar; }
    void setBar(const BargaugeBar &bar);
    [[nodiscard]] int anatomy() const { return m_anatomy; }
    void setAnatomy(int anatomy);
    [[nodiscard]] bool vertical() const { return m_vertical; }
    void setVertical(bool vertical);
    // The two column widths affect the boxes only in the TitleLeft anatomy.
    [[nodiscard]] double titleWidth() const { return m_columns.titleWidth; }
    void setTitleWidth(double width);
    [[nodiscard]] double valueWidth() const { return m_columns.valueWidth; }
    void setValueWidth(double width);

    [[nodiscard]] QRectF valueBox() const { return m_geometry.valueBox; }
    [[nodiscard]] QRectF titleBox() const { return m_geometry.titleBox; }
    [[nodiscard]] QRectF gaugeBox() const { return m_geometry.gaugeBox; }
    [[nodiscard]] bool titleCentred() const { return m_geometry.titleCentred; }
    // From 0 to 1: the factor that fits the natural-size value text into valueBox; 1 when it
    // already fits.
    [[nodiscard]] double valueScale() const { return m_valueScale; }

Q_SIGNALS:
    void inputsChanged();
    // Sent after every pass, even when the boxes came out the same. Not to be confused with
    // geometryChange(), the QQuickItem hook below.
    void geometryChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // The one place that writes m_geometry and m_valueScale; whatever adds an input has to call
    // it.
    void relayout();

    BargaugeBar m_bar;
    int m_anatomy = Standalone;
    bool m_vertical = false;
    // Filled one field at a time by setTitleWidth and setValueWidth, so changing both widths costs
    // two passes.
    bargauge::RowColumns m_columns;
    bargauge::BarGeometry m_geometry;
    double m_valueScale = 1.0;
    QMetaObject::Connection m_themeWatch;
};

// Chooses one layout for all bars of a model, from this item's size and the model's count, gap and
// orientation. It does not create or position the bars; it only publishes the figures for doing
// so.
class BargaugeListLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::BargaugeModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool scrolling READ scrolling NOTIFY layoutChanged)
    Q_PROPERTY(int anatomy READ anatomy NOTIFY layoutChanged)
    // Each bar's height (horizontal) or width (vertical).
    Q_PROPERTY(double rowHeight READ rowHeight NOTIFY layoutChanged)
    Q_PROPERTY(double columnWidth READ columnWidth NOTIFY layoutChanged)
    Q_PROPERTY(double titleWidth READ titleWidth NOTIFY layoutChanged)
    Q_PROPERTY(double valueWidth READ valueWidth NOTIFY layoutChanged)
public:
    explicit BargaugeListLayout(QQuickItem *parent = nullptr);

    // Null before one is set and after the model has been destroyed.
    [[nodiscard]] BargaugeModel *model() const { return m_model; }
    void setModel(BargaugeModel *model);
    [[nodiscard]] bool scrolling() const { return m_scrolling; }
    // As an int it has the same numbering as BargaugeBarItem::Anatomy and suits that item's
    // anatomy property.
    [[nodiscard]] int anatomy() const { return static_cast<int>(m_anatomy); }
    // 0 for a vertical list and for a horizontal one without bars.
    [[nodiscard]] double rowHeight() const { return m_rowHeight; }
    [[nodiscard]] double columnWidth() const { return m_columnWidth; }
    // Both column widths are 0 unless the anatomy is titleLeft and a theme is present.
    [[nodiscard]] double titleWidth() const { return m_columns.titleWidth; }
    [[nodiscard]] double valueWidth() const { return m_columns.valueWidth; }

Q_SIGNALS:
    void modelChanged();
    void layoutChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void relayout();

    // Not owned. QPointer turns null when the model is destroyed, which relayout() checks before
    // use.
    QPointer<BargaugeModel> m_model;
    // Kept so that setModel can disconnect the previous model.
    QMetaObject::Connection m_modelWatch;
    QMetaObject::Connection m_themeWatch;
    bool m_scrolling = false;
    bargauge::BarAnatomy m_anatomy = bargauge::BarAnatomy::titleAbove;
    double m_rowHeight = 0;
    double m_columnWidth = 0;
    bargauge::RowColumns m_columns;
};

} // namespace korvo
