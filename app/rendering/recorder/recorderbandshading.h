#pragma once
// What a recorder tile draws as an instrument: the normal operating bands
// behind the traces, a limit rule between bands, and the safety family of
// the latest value, all from the primary pen's configuration. Pure.

#include "design_system/tokens/fernlocolors.h"
#include "grafana_compat/theme/korvografanatheme.h"
#include "rendering/readings/banddomain.h"
#include "rendering/readings/safetyfamily.h"
#include "rendering/recorder/recorderseries.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace korvo {

// [from, to) where readings are normal; the ends may be infinite.
struct RecorderNormalBand {
    double from = 0.0;
    double to = 0.0;

    friend bool operator==(const RecorderNormalBand &, const RecorderNormalBand &) = default;
};

// A line at a limit between bands. above: crossing upwards is the breach.
struct RecorderLimitRule {
    double value = 0.0;
    QString label;
    bool above = true;
    SafetyFamily family = SafetyFamily::neutral;

    friend bool operator==(const RecorderLimitRule &, const RecorderLimitRule &) = default;
};

struct RecorderBandShading {
    QList<RecorderNormalBand> normal;
    QList<RecorderLimitRule> rules;

    friend bool operator==(const RecorderBandShading &, const RecorderBandShading &) = default;
};

struct RecorderInstrumentPresentation {
    std::optional<RecorderBandShading> shading;
    SafetyFamily endpointFamily = SafetyFamily::neutral;

    friend bool operator==(const RecorderInstrumentPresentation &, const RecorderInstrumentPresentation &) = default;
};

// The bands and limits of the primary drawn pen; none without one, without a
// config, or with fewer than two threshold steps in play.
[[nodiscard]] std::optional<RecorderBandShading> recorderBandShadingFor(const QList<RecorderSeries> &pens,
                                                                        const ds::FernloColors &colors,
                                                                        const KorvoGrafanaTheme &theme);

// The safety family of the primary drawn pen's last value: its value
// mapping's colour first, else its threshold step's colour.
[[nodiscard]] SafetyFamily recorderEndpointFamilyFor(const QList<RecorderSeries> &pens, const ds::FernloColors &colors,
                                                     const KorvoGrafanaTheme &theme);

// The bands and limit rules of a band domain; `label` gives a limit's text.
[[nodiscard]] std::optional<RecorderBandShading>
recorderBandShadingOf(const std::optional<BandDomain> &domain, const std::function<QString(double)> &label);

// The decimals (0..3) a limit label needs: 12 gives 0, 12.5 gives 1.
[[nodiscard]] int limitLabelDecimals(double value);

} // namespace korvo
