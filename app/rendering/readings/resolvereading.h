#pragma once

// Resolves a single-value panel (stat, gauge, bar gauge) and its query frames
// into one reading, with the dashboard service's own value semantics (value
// field, defaults, overrides, reducer, display processing, mappings,
// thresholds, colour modes), then judges it: safety family, side of the
// normal band, outer limit, crossed limit, scale and pegging. Pure.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "design_system/tokens/fernlocolors.h"
#include "rendering/readings/banddomain.h"
#include "rendering/readings/readingstate.h"
#include "rendering/readings/safetyfamily.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// Throws ModelReadError when one of the panel's overrides holds a value its
// model reader refuses.
[[nodiscard]] ReadingState resolveReading(const ds::FernloColors &colors, const QList<DataFrame> &frames, bool isStale,
                                          const Panel &panel, const KorvoGrafanaTheme &theme);

// A dashboard colour name as a colour of the theme; the secondary text colour
// when it does not resolve to one.
[[nodiscard]] QColor resolveName(const ds::FernloColors &colors, const KorvoGrafanaTheme &theme, const QString &name);

// The safety family of the colour a name resolves to, the name itself as
// evidence.
[[nodiscard]] SafetyFamily familyOfName(const ds::FernloColors &colors, const KorvoGrafanaTheme &theme,
                                        const QString &name);

struct ReadingSide {
    ReadingDirection direction = ReadingDirection::none;
    bool outer = false;

    friend bool operator==(const ReadingSide &, const ReadingSide &) = default;
};

// The side of the neutral steps on which the active step t (a position in the
// sorted steps' families) lies, and whether a further non-neutral step lies
// between it and them. No neutral step: none.
[[nodiscard]] ReadingSide directionOf(const QList<SafetyFamily> &families, qsizetype t);

namespace detail {

// The threshold the reading crossed: step t's value when high, step t + 1's
// when low; percentage values placed on the domain. None for no direction,
// no such step, a non-finite value, or percentage without a domain.
[[nodiscard]] std::optional<double> limitFor(const QList<ThresholdStep> &sorted, qsizetype t,
                                             ReadingDirection direction, const std::optional<BandDomain> &domain,
                                             bool percentage);

} // namespace detail

} // namespace korvo
