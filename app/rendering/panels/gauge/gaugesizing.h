#pragma once
// How the gauge panel places its radial gauge in the space its body gets:
// padding that never eats the room the value text needs, and the gauge's
// size class from the space left.

#include "design_system/components/instruments/korvogaugegeometry.h"
#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/tokens/fernlotypography.h"

#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

struct GaugeFit {
    double horizontalPadding = 0;
    double verticalPadding = 0;
    double side = 0; // the shorter side inside the padding
    ds::KorvoGaugeSize size = ds::KorvoGaugeSize::l;

    friend bool operator==(const GaugeFit &, const GaugeFit &) = default;
};

// The text height kept free when padding vertically: 18 x the type scale.
[[nodiscard]] double gaugeReservedTextHeight(double typeScale);

// Symmetric padding `basePadding`, clamped per axis to half of what is left
// beyond the reserved text height (vertically) or the minimum inline width
// (horizontally), never negative; an infinite or NaN bound keeps the full
// padding and gives the l class.
[[nodiscard]] GaugeFit fitGauge(double maxWidth, double maxHeight, double minInlineWidth, double typeScale,
                                double basePadding);

// The scale that brings a gauge needing `needed` into `box`: 1 when it fits,
// else the smaller of the two ratios (0 for an empty box).
[[nodiscard]] double gaugeShrinkToFit(QSizeF box, QSizeF needed);

// The box the gauge panel gives its gauge: lays itself out with fitGauge for
// its own size and sets `gauge` (its child) into the padded box with the
// size class. The value text's one-line width is measured only when the
// texts, the type or the ambient font change. A body lower than the gauge's
// smallest form (its value line, or the two lines without data) shrinks the
// gauge about its centre so that it stays inside this item.
class GaugeSized : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString valueText READ valueText WRITE setValueText NOTIFY inputsChanged)
    Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloTypography type READ type WRITE setType NOTIFY inputsChanged)
    Q_PROPERTY(double basePadding READ basePadding WRITE setBasePadding NOTIFY inputsChanged)
    Q_PROPERTY(QQuickItem *gauge READ gauge WRITE setGauge NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::KorvoGaugeSizeNs::KorvoGaugeSize sizeClass READ sizeClass NOTIFY fitChanged)
    Q_PROPERTY(double horizontalPadding READ horizontalPadding NOTIFY fitChanged)
    Q_PROPERTY(double verticalPadding READ verticalPadding NOTIFY fitChanged)
    Q_PROPERTY(double gaugeScale READ gaugeScale NOTIFY gaugeScaleChanged)
public:
    explicit GaugeSized(QQuickItem *parent = nullptr);

    [[nodiscard]] QString valueText() const { return m_valueText; }
    void setValueText(const QString &text);
    [[nodiscard]] QString unit() const { return m_unit; }
    void setUnit(const QString &unit);
    [[nodiscard]] ds::FernloTypography type() const { return m_type; }
    void setType(const ds::FernloTypography &type);
    [[nodiscard]] double basePadding() const { return m_basePadding; }
    void setBasePadding(double padding);
    [[nodiscard]] QQuickItem *gauge() const { return m_gauge; }
    void setGauge(QQuickItem *gauge);

    [[nodiscard]] const GaugeFit &fit() const { return m_fit; }
    [[nodiscard]] ds::KorvoGaugeSize sizeClass() const { return m_fit.size; }
    [[nodiscard]] double horizontalPadding() const { return m_fit.horizontalPadding; }
    [[nodiscard]] double verticalPadding() const { return m_fit.verticalPadding; }
    [[nodiscard]] double gaugeScale() const { return m_gaugeScale; }
    [[nodiscard]] double minInlineWidth() const { return m_minInlineWidth; }
    [[nodiscard]] int measureCount() const { return m_measures; }

Q_SIGNALS:
    void inputsChanged();
    void fitChanged();
    void gaugeScaleChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    struct MeasureKey {
        QString valueText;
        QString unit;
        ds::FernloTypography type;
        QFont ambientFont;

        friend bool operator==(const MeasureKey &, const MeasureKey &) = default;
    };

    void relayout();
    void shrinkGauge();

    QString m_valueText;
    QString m_unit;
    ds::FernloTypography m_type;
    double m_basePadding = 12;
    QPointer<QQuickItem> m_gauge;
    QMetaObject::Connection m_gaugeWidth;
    QMetaObject::Connection m_gaugeHeight;
    double m_gaugeScale = 1;
    std::optional<MeasureKey> m_key;
    double m_minInlineWidth = 0;
    int m_measures = 0;
    GaugeFit m_fit;
};

} // namespace korvo
