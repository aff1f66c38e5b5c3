#pragma once

// The row of scale values under a tile's band: which mark labels to print
// and where, preferring the more severe limits and, among equally severe
// ones, those nearest the normal band; nothing rather than a lone label.

#include "design_system/components/instruments/instrumentreading.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlotypography.h"
#include "design_system/painters/imagepainteditem.h"

#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTextLayout;

namespace korvo::ds {

// One label that survived placement.
struct PlacedMarkLabel {
    InstrumentMarkLabel label;
    double left = 0;
    double width = 0;
    friend bool operator==(const PlacedMarkLabel &, const PlacedMarkLabel &) = default;
};

class InstrumentMarkLabels {
public:
    // Smallest gap between two printed labels.
    static constexpr double kGap = 4;

    // The labels to print in a row `width` wide, in placement order; empty
    // when fewer than two survive. `measure` gives a text's width in the mark
    // style.
    [[nodiscard]] static QList<PlacedMarkLabel> place(const InstrumentReading &reading,
                                                      const std::function<double(const QString &)> &measure,
                                                      double width);
    // The distance from the value to the nearest neutral segment (0 inside
    // one); infinity without neutral segments.
    [[nodiscard]] static double distanceFromNormal(const InstrumentReading &reading, double value);
    // The highest family among the segments that start or end at the value.
    [[nodiscard]] static int severityAt(const InstrumentReading &reading, double value);

    // Style micro (11 px × scale, weight 400, tabular figures), line height 1.2.
    [[nodiscard]] static QFont markFont(const FernloTypography &type);
    // One line of the mark style: 1.2 × its size.
    [[nodiscard]] static double rowHeight(const FernloTypography &type);
};

// The label row as an item: exactly `height` high (its implicit height is one
// line of the mark style); prints what place() keeps for its width, without
// clipping. The labels are shaped once per placement, not on every paint.
// InstrumentMarkLabels.qml binds the theme.
class InstrumentMarkLabelsItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant reading READ readingVariant WRITE setReadingVariant NOTIFY readingChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloTypography typography READ typography WRITE setTypography NOTIFY themeChanged)
    Q_PROPERTY(int placedCount READ placedCount NOTIFY placedChanged)

public:
    explicit InstrumentMarkLabelsItem(QQuickItem *parent = nullptr);
    ~InstrumentMarkLabelsItem() override;

    [[nodiscard]] QVariant readingVariant() const;
    void setReadingVariant(const QVariant &reading);
    void setReading(const std::optional<InstrumentReading> &reading);
    [[nodiscard]] FernloColors colors() const { return m_colors; }
    void setColors(const FernloColors &colors);
    [[nodiscard]] FernloTypography typography() const { return m_type; }
    void setTypography(const FernloTypography &type);

    [[nodiscard]] const QList<PlacedMarkLabel> &placed() const { return m_placed; }
    [[nodiscard]] int placedCount() const { return static_cast<int>(m_placed.size()); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void readingChanged();
    void themeChanged();
    void placedChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void replace();

    std::optional<InstrumentReading> m_reading;
    FernloColors m_colors;
    FernloTypography m_type = FernloTypography::scaled(1.0);
    QList<PlacedMarkLabel> m_placed;
    // One laid-out line per placed label, in the font it was measured in.
    std::vector<std::unique_ptr<QTextLayout>> m_layouts;
};

} // namespace korvo::ds
