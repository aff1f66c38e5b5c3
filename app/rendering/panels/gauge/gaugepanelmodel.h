/*
 * Presents two stored results to QML as one flat set of read-only properties: the inputs of the
 * radial gauge and an optional instrument with its tooltip. Each rebuild renews just the side that
 * the scope selects, so the other keeps its earlier values and a view must choose by inScope. The
 * properties declared here share the signal shownChanged, which the base class emits after rebuild
 * has returned, so bindings see the values of a finished run.
 */
#pragma once
// The gauge panel's state for QML: inside an instrument presentation scope
// the instrument reading and its tooltip, else the radial gauge's inputs.
// Rebuilt when the input, the scope's presence or the colour set changes.

#include "design_system/components/instruments/korvogaugepainter.h"
#include "design_system/tokens/fernlocolors.h"
#include "rendering/panels/panelmodelbase.h"
#include "rendering/panels/stat/singlevalueinstrument.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

class GaugePanelModel : public korvo::PanelModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value NOTIFY shownChanged)
    Q_PROPERTY(QString valueText READ valueText NOTIFY shownChanged)
    Q_PROPERTY(QString unit READ unit NOTIFY shownChanged)
    Q_PROPERTY(double min READ min NOTIFY shownChanged)
    Q_PROPERTY(double max READ max NOTIFY shownChanged)
    Q_PROPERTY(QVariantList bands READ bands NOTIFY shownChanged)
    Q_PROPERTY(QColor color READ color NOTIFY shownChanged)
    Q_PROPERTY(korvo::ds::GaugeStateNs::GaugeState state READ state NOTIFY shownChanged)

    Q_PROPERTY(QVariant reading READ reading NOTIFY shownChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY shownChanged)
public:
    explicit GaugePanelModel(QObject *parent = nullptr);

    [[nodiscard]] const ds::KorvoGaugeInputs &gauge() const { return m_gauge; }
    [[nodiscard]] double value() const { return m_gauge.value; }
    [[nodiscard]] QString valueText() const { return m_gauge.valueText; }
    [[nodiscard]] QString unit() const { return m_gauge.unit; }
    [[nodiscard]] double min() const { return m_gauge.min; }
    [[nodiscard]] double max() const { return m_gauge.max; }
    [[nodiscard]] QVariantList bands() const;
    [[nodiscard]] QColor color() const { return m_gauge.color; }
    [[nodiscard]] ds::GaugeState state() const { return m_gauge.state; }

    [[nodiscard]] const std::optional<SingleValueInstrument> &instrument() const { return m_instrument; }
    // The instrument's reading, or an invalid QVariant, undefined in QML, while no instrument has
    // been built.
    [[nodiscard]] QVariant reading() const;
    [[nodiscard]] QString tooltip() const { return m_tooltip; }

private:
    // Runs through requestRebuild of the base; calling it directly would change the values without
    // announcing them.
    void rebuild() override;

    ds::KorvoGaugeInputs m_gauge;
    std::optional<SingleValueInstrument> m_instrument;
    QString m_tooltip;
};

} // namespace korvo
