#pragma once
// The dashboard list's frame: its width class, gutter, content width, card
// columns and card width, all measured on the width the list is given (not
// the window's), so the grid and its loading placeholder line up.

#include "design_system/theme/korvoformfactor.h"
#include "design_system/tokens/fernlospacing.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo {

inline constexpr double kDashboardsMaxContentWidth = 1120;
inline constexpr double kDashboardsCardGap = 12;
inline constexpr double kDashboardsTopInset = 8;

// Card columns for a content width: the widest count whose cards keep the
// minimum width of the class (280 large, 240 medium; compact has one), 1..3.
[[nodiscard]] int columnsFor(ds::KorvoFormFactor formFactor, double width);
// The page gutter of the class: the spacing set's large, medium or compact gutter.
[[nodiscard]] double gutterFor(const ds::FernloSpacing &spacing, ds::KorvoFormFactor formFactor);
// Each card's width, rounded down to two decimals; 0 when nothing is left.
[[nodiscard]] double cardWidthFor(double width, int columns);

struct DashboardsFrame {
    ds::KorvoFormFactor formFactor = ds::KorvoFormFactor::compact;
    double gutter = 0;
    double contentWidth = 0; // inside the gutters, at most 1120
    int columns = 1;
    double cardWidth = 0;
};

// The frame of a list piece `width` wide.
[[nodiscard]] DashboardsFrame dashboardsFrameFor(const ds::FernloSpacing &spacing, double width);

// The frame for QML: set the width, read the rest. The spacing comes from
// the engine's theme.
class DashboardsFrameMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(double gutter READ gutter NOTIFY changed)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY changed)
    Q_PROPERTY(int columns READ columns NOTIFY changed)
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY changed)
    Q_PROPERTY(double topInset READ topInset CONSTANT)
    Q_PROPERTY(double cardGap READ cardGap CONSTANT)
public:
    explicit DashboardsFrameMetrics(QObject *parent = nullptr);

    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] double gutter() const { return m_frame.gutter; }
    [[nodiscard]] double contentWidth() const { return m_frame.contentWidth; }
    [[nodiscard]] int columns() const { return m_frame.columns; }
    [[nodiscard]] double cardWidth() const { return m_frame.cardWidth; }
    [[nodiscard]] static double topInset() { return kDashboardsTopInset; }
    [[nodiscard]] static double cardGap() { return kDashboardsCardGap; }

Q_SIGNALS:
    void changed();

private:
    double m_width = 0;
    DashboardsFrame m_frame;
};

} // namespace korvo
