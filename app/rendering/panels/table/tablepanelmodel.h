#pragma once
// The table panel's state for QML: the columns built from the panel input
// (each column keeping its formatted cells; a new width only lays the grid
// out again), and the grid's layout for the width the view gives it. Painted
// rows and headers read the columns from here.

#include "grafana_compat/theme/korvografanatheme.h"
#include "rendering/panels/panelmodelbase.h"
#include "rendering/panels/table/tablecolumn.h"
#include "rendering/panels/table/tablegridlayout.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class TablePanelModel : public korvo::PanelModelBase {
    Q_OBJECT
    QML_ELEMENT
    // The columns' width inside the grid's padding; infinite: unbounded.
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool hasColumns READ hasColumns NOTIFY columnsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY columnsChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY columnsChanged)
    Q_PROPERTY(bool hasRest READ hasRest NOTIFY layoutChanged)
    Q_PROPERTY(double frozenWidth READ frozenWidth NOTIFY layoutChanged)
    Q_PROPERTY(double restTotal READ restTotal NOTIFY layoutChanged)
    Q_PROPERTY(double naturalBodyHeight READ naturalBodyHeight NOTIFY layoutChanged)
    Q_PROPERTY(double rowExtent READ rowExtent CONSTANT)
    Q_PROPERTY(double padding READ padding CONSTANT)
public:
    enum class Part { frozen, rest };
    Q_ENUM(Part)

    explicit TablePanelModel(QObject *parent = nullptr);

    [[nodiscard]] double viewWidth() const { return m_viewWidth; }
    void setViewWidth(double width);

    [[nodiscard]] bool hasColumns() const { return !m_columns.isEmpty(); }
    [[nodiscard]] QString emptyText() const { return m_emptyText; }
    [[nodiscard]] int rowCount() const { return m_columns.isEmpty() ? 0 : m_columns.first()->rowCount(); }
    [[nodiscard]] bool hasRest() const { return m_layout.hasRest(); }
    [[nodiscard]] double frozenWidth() const { return m_layout.frozenWidth; }
    [[nodiscard]] double restTotal() const { return m_layout.restTotal; }
    [[nodiscard]] double naturalBodyHeight() const { return m_layout.naturalBodyHeight; }
    [[nodiscard]] static double rowExtent() { return TableGridLayout::kRowExtent; }
    [[nodiscard]] static double padding() { return TableGridLayout::kPadding; }

    [[nodiscard]] const TableColumnList &columns() const { return m_columns; }
    [[nodiscard]] const TableGridLayout &layout() const { return m_layout; }
    // The columns of one half and their widths.
    [[nodiscard]] TableColumnList columnsOf(Part part) const;
    [[nodiscard]] QList<double> widthsOf(Part part) const;

Q_SIGNALS:
    void columnsChanged();
    void layoutChanged();

private:
    void rebuild() override;
    void relayout();

    // What the columns were built from: an equal build (a push of the same
    // rows) keeps them and repaints nothing.
    struct ColumnsKey {
        Panel panel;
        QList<DataFrame> frames;
        std::optional<KorvoGrafanaTheme> theme;

        friend bool operator==(const ColumnsKey &, const ColumnsKey &) = default;
    };

    double m_viewWidth = 0;
    QString m_emptyText;
    std::optional<ColumnsKey> m_columnsKey;
    TableColumnList m_columns;
    TableGridLayout m_layout;
};

} // namespace korvo
