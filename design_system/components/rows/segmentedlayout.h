#pragma once

#include <QFont>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <limits>
#include <vector>

namespace korvo::ds {

// The segmented choice's grid as plain numbers: rows of equal-width cells
// whose tap targets include their top and bottom padding, so the targets of
// adjacent rows meet.
namespace segmented {

inline constexpr double kSegmentHeight = 40;
inline constexpr double kEdgePadding = 4;  // first row's top, last row's bottom
inline constexpr double kSidePadding = 4;  // left and right of the rows

// max(3, minTarget - 40): 4, and 8 in high contrast.
[[nodiscard]] double rowGap(double minTarget);
// The largest c from n down to 2 with (W - 8) / c - 2 >= widest label; 1 when
// none fits; n when W is unbounded.
[[nodiscard]] int columnsFor(int segments, double widestLabel,
                             double available = std::numeric_limits<double>::infinity());

struct Cell
{
    QRectF target;       // the whole tap target, padding included
    double topPadding = 0;
    double bottomPadding = 0;
};
// Cells of n segments in c columns over width W (finite).
[[nodiscard]] std::vector<Cell> cells(int segments, int columns, double width, double gap);
[[nodiscard]] double height(int segments, int columns, double gap);

} // namespace segmented

// QML face of the grid: the labels are measured on one line in labelFont
// at labelWeight (the caption style at 600) where the control sits.
class KorvoSegmentedLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList labels MEMBER m_labels NOTIFY inputsChanged)
    Q_PROPERTY(QFont labelFont MEMBER m_labelFont NOTIFY inputsChanged)
    Q_PROPERTY(int labelWeight MEMBER m_labelWeight NOTIFY inputsChanged)
    Q_PROPERTY(double minTarget MEMBER m_minTarget NOTIFY inputsChanged)
    Q_PROPERTY(double availableWidth MEMBER m_availableWidth NOTIFY inputsChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(double rowGap READ rowGap NOTIFY layoutChanged)
    Q_PROPERTY(double implicitHeight READ implicitHeight NOTIFY layoutChanged)
public:
    explicit KorvoSegmentedLayout(QObject *parent = nullptr);

    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] double rowGap() const;
    [[nodiscard]] double implicitHeight() const;
    Q_INVOKABLE [[nodiscard]] QRectF cellRect(int index) const;
    Q_INVOKABLE [[nodiscard]] double cellTopPadding(int index) const;
    Q_INVOKABLE [[nodiscard]] double cellBottomPadding(int index) const;

Q_SIGNALS:
    void inputsChanged();
    void layoutChanged();

private:
    void relayout();

    QStringList m_labels;
    QFont m_labelFont;
    int m_labelWeight = 600;
    double m_minTarget = 44;
    double m_availableWidth = 0;
    int m_columns = 1;
    std::vector<segmented::Cell> m_cells;
};

} // namespace korvo::ds
