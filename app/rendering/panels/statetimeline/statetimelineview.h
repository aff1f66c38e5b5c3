#pragma once
// The paint surface of a state timeline: takes the lanes and options of a
// StateTimelineModel and the two text styles, and draws them with a
// StateTimelinePainter at the window's device pixel ratio. The geometry is
// kept until the size or the painter's inputs change, so a repaint draws
// from it directly.

#include "design_system/tokens/fernlotextstyle.h"
#include "rendering/panels/statetimeline/statetimelinemodel.h"
#include "rendering/panels/statetimeline/statetimelinepainter.h"
#include "design_system/painters/imagepainteditem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

class StateTimelineView : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::StateTimelineModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(korvo::ds::FernloTextStyle labelStyle READ labelStyle WRITE setLabelStyle NOTIFY stylesChanged)
    Q_PROPERTY(QColor labelColor READ labelColor WRITE setLabelColor NOTIFY stylesChanged)
    Q_PROPERTY(korvo::ds::FernloTextStyle cellTextStyle READ cellTextStyle WRITE setCellTextStyle NOTIFY
                   stylesChanged)
public:
    explicit StateTimelineView(QQuickItem *parent = nullptr);

    [[nodiscard]] StateTimelineModel *model() const { return m_model; }
    void setModel(StateTimelineModel *model);
    [[nodiscard]] ds::FernloTextStyle labelStyle() const { return m_labelStyle; }
    void setLabelStyle(const ds::FernloTextStyle &style);
    [[nodiscard]] QColor labelColor() const { return m_labelColor; }
    void setLabelColor(const QColor &color);
    [[nodiscard]] ds::FernloTextStyle cellTextStyle() const { return m_cellTextStyle; }
    void setCellTextStyle(const ds::FernloTextStyle &style);

    // The painter in use; none before the first inputs.
    [[nodiscard]] const std::optional<StateTimelinePainter> &painter() const { return m_painter; }
    // The geometry of the current size (computed when missing).
    [[nodiscard]] const StateTimelineGeometry &geometry();
    [[nodiscard]] int paintCount() const { return m_paints; }
    [[nodiscard]] int updateCount() const { return m_updates; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void modelChanged();
    void stylesChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // Makes a painter of the current inputs and repaints when it says so.
    void refresh();
    void repaint();

    QPointer<StateTimelineModel> m_model;
    QMetaObject::Connection m_modelConnection;
    ds::FernloTextStyle m_labelStyle;
    QColor m_labelColor = QColor(0x9D, 0xAA, 0xB6);
    ds::FernloTextStyle m_cellTextStyle;
    std::optional<StateTimelinePainter> m_painter;
    std::optional<StateTimelineGeometry> m_geometry;
    QSizeF m_geometrySize;
    int m_paints = 0;
    int m_updates = 0;
};

} // namespace korvo
