#pragma once
// The painted parts of the table grid: one data row of one half (frozen
// first column or the scrolling rest) and the header row of one half. A row
// is static once painted; the list moves it while scrolling, so a scroll
// step repaints only rows that come into view.

#include "rendering/panels/table/tablepanelmodel.h"
#include "design_system/painters/imagepainteditem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class TablePartItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(korvo::TablePanelModel *table READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(korvo::TablePanelModel::Part part READ part WRITE setPart NOTIFY partChanged)
public:
    explicit TablePartItem(QQuickItem *parent = nullptr);

    [[nodiscard]] TablePanelModel *model() const { return m_model; }
    void setModel(TablePanelModel *model);
    [[nodiscard]] TablePanelModel::Part part() const { return m_part; }
    void setPart(TablePanelModel::Part part);

Q_SIGNALS:
    void modelChanged();
    void partChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void watchTheme();

    QPointer<TablePanelModel> m_model;
    TablePanelModel::Part m_part = TablePanelModel::Part::frozen;
    QList<QMetaObject::Connection> m_modelWatches;
    QMetaObject::Connection m_themeWatch;
};

class TableRowItem : public korvo::TablePartItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)
public:
    explicit TableRowItem(QQuickItem *parent = nullptr);
    ~TableRowItem() override;

    [[nodiscard]] int row() const { return m_row; }
    void setRow(int row);
    void paint(QPainter *painter) override;

    // Rows alive now, over every table (UI thread).
    [[nodiscard]] static int liveCount();

Q_SIGNALS:
    void rowChanged();

private:
    int m_row = -1;
};

class TableHeaderItem : public korvo::TablePartItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit TableHeaderItem(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
};

} // namespace korvo
