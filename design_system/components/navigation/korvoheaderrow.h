#pragma once

#include "design_system/components/navigation/headerrowlayout.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace korvo::ds {

// The header's slotted row: places the five slot items by layoutHeaderRow
// and sizes each one (width at most what its slot allows, so elided texts
// shrink). A child's narrowest width is its `minimumWidth` property when it
// has one, else its implicit width. Later slots stack above earlier ones, so
// pointer hits reach status, trailing, client, divider, lockup in that order.
class KorvoHeaderRow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double gap READ gap WRITE setGap NOTIFY gapChanged)
    Q_PROPERTY(double statusGap READ statusGap WRITE setStatusGap NOTIFY statusGapChanged)
    Q_PROPERTY(QQuickItem *lockup READ lockup WRITE setLockup NOTIFY slotsChanged)
    Q_PROPERTY(QQuickItem *divider READ divider WRITE setDivider NOTIFY slotsChanged)
    Q_PROPERTY(QQuickItem *client READ client WRITE setClient NOTIFY slotsChanged)
    Q_PROPERTY(QQuickItem *trailing READ trailing WRITE setTrailing NOTIFY slotsChanged)
    Q_PROPERTY(QQuickItem *status READ status WRITE setStatus NOTIFY slotsChanged)
    Q_PROPERTY(double minimumWidth READ minimumWidth NOTIFY intrinsicChanged)
public:
    explicit KorvoHeaderRow(QQuickItem *parent = nullptr);

    [[nodiscard]] double gap() const;
    void setGap(double gap);
    [[nodiscard]] double statusGap() const;
    void setStatusGap(double gap);

    [[nodiscard]] QQuickItem *childForSlot(HeaderSlot slot) const;
    void setChildForSlot(HeaderSlot slot, QQuickItem *item);
    [[nodiscard]] QQuickItem *lockup() const { return childForSlot(HeaderSlot::lockup); }
    void setLockup(QQuickItem *item) { setChildForSlot(HeaderSlot::lockup, item); }
    [[nodiscard]] QQuickItem *divider() const { return childForSlot(HeaderSlot::divider); }
    void setDivider(QQuickItem *item) { setChildForSlot(HeaderSlot::divider, item); }
    [[nodiscard]] QQuickItem *client() const { return childForSlot(HeaderSlot::client); }
    void setClient(QQuickItem *item) { setChildForSlot(HeaderSlot::client, item); }
    [[nodiscard]] QQuickItem *trailing() const { return childForSlot(HeaderSlot::trailing); }
    void setTrailing(QQuickItem *item) { setChildForSlot(HeaderSlot::trailing, item); }
    [[nodiscard]] QQuickItem *status() const { return childForSlot(HeaderSlot::status); }
    void setStatus(QQuickItem *item) { setChildForSlot(HeaderSlot::status, item); }

    // The present children's sizes as the layout sees them.
    [[nodiscard]] HeaderChildren measure() const;
    [[nodiscard]] double minimumWidth() const;
    // Lays the children out now (also done on polish).
    Q_INVOKABLE void layoutNow();

Q_SIGNALS:
    void gapChanged();
    void statusGapChanged();
    void slotsChanged();
    void intrinsicChanged();

protected:
    void updatePolish() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void childSizeChanged();
    void updateImplicitSize();
    // Keeps the slot items in slot order among the row's children.
    void restack();

    double m_gap = 8;
    double m_statusGap = 16;
    std::array<QPointer<QQuickItem>, kHeaderSlotCount> m_slots;
    std::array<QMetaObject::Connection, kHeaderSlotCount * 3> m_connections;
};

} // namespace korvo::ds
