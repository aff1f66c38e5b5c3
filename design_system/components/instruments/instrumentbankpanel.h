#pragma once

// The instrument bank in its panel frame: what the frame shows around a bank
// and how tall such a panel wants to be before the dashboard grid is laid
// out. InstrumentBankPanel.qml draws it; InstrumentBankRules is its QML side.

#include "design_system/components/instruments/instrumentenums.h"
#include "design_system/components/instruments/instrumentpaint.h"
#include "design_system/components/instruments/instrumentreading.h"
#include "design_system/tokens/emphasisspec.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace korvo::ds {

// The frame of a bank panel: a title bar in the comfortable density, the
// critical emphasis and a one-shot flash when any reading is an unmapped alarm.
struct InstrumentBankChrome {
    Q_GADGET
    QML_VALUE_TYPE(instrumentBankChrome)
    Q_PROPERTY(bool showTitle MEMBER showTitle CONSTANT)
    Q_PROPERTY(korvo::ds::EmphasisSpec emphasis MEMBER emphasis CONSTANT)
    Q_PROPERTY(bool flash MEMBER flash CONSTANT)

public:
    bool showTitle = false;
    // Empty when the frame has no emphasis.
    EmphasisSpec emphasis;
    bool flash = false;

    [[nodiscard]] static InstrumentBankChrome resolve(const InstrumentPaintContext &context,
                                                      InstrumentDensity density,
                                                      const QList<InstrumentReading> &readings);
    friend bool operator==(const InstrumentBankChrome &, const InstrumentBankChrome &) = default;
};

class InstrumentBankPanel {
public:
    // The height a bank panel of `rowCount` rows wants at `width`: a title
    // block (comfortable density with a title: at least the title bar, or
    // the title in up to two lines), every row with its band, 2 px above and
    // below, and 1 px more.
    [[nodiscard]] static double naturalHeight(const InstrumentPaintContext &context, InstrumentDensity density,
                                              bool hasLinks, int rowCount, const QString &title, double width);
    // One row's text: a value, a label, a unit and a limit word on one baseline.
    [[nodiscard]] static double rowTextHeight(const InstrumentPaintContext &context);
};

// Readings arrive from QML as a list of variants; anything that is not a
// reading is skipped.
[[nodiscard]] QList<InstrumentReading> instrumentReadingsOf(const QVariantList &readings);

// QML access: InstrumentBankRules.naturalHeight(item, density, ...).
class InstrumentBankRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit InstrumentBankRules(QObject *parent = nullptr);

    // Measured in `context`'s theme and text environment.
    Q_INVOKABLE [[nodiscard]] double naturalHeight(QQuickItem *context, int density, bool hasLinks, int rowCount,
                                                   const QString &title, double width) const;
    Q_INVOKABLE [[nodiscard]] korvo::ds::InstrumentBankChrome chrome(const korvo::ds::FernloEffects &effects,
                                                                     int density,
                                                                     const QVariantList &readings) const;
};

} // namespace korvo::ds
