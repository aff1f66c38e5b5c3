#pragma once
// The state timeline's data: one lane per state field of the query result,
// split into coloured spans wherever the field's value changes. Pure
// functions of the panel, its frames, the dashboard theme and the window.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "data/timewindow/timerange.h"
#include "design_system/tokens/fernlocolors.h"
#include "grafana_compat/display/displayprocessor.h"
#include "rendering/readings/safetyfamily.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace korvo {

// One span of a lane, in epoch milliseconds (to >= from). A state without a
// colour has a fully transparent one; without a text colour the painter
// picks one from the fill.
struct StateTimelineSegment {
    double from = 0;
    double to = 0;
    QColor color = QColor(Qt::transparent);
    QString text;
    SafetyFamily family = SafetyFamily::neutral;
    std::optional<QColor> textColor;

    [[nodiscard]] StateTimelineSegment copyWith(const QColor &newColor,
                                                const std::optional<QColor> &newTextColor = std::nullopt) const;

    friend bool operator==(const StateTimelineSegment &, const StateTimelineSegment &) = default;
};

} // namespace korvo

Q_DECLARE_TYPEINFO(korvo::StateTimelineSegment, Q_RELOCATABLE_TYPE);

namespace korvo {

struct StateTimelineLane {
    QString name;
    QList<StateTimelineSegment> segments; // in time order

    friend bool operator==(const StateTimelineLane &, const StateTimelineLane &) = default;
};

// Lanes are handed around shared: the painter tells a new list from the same
// one by pointer, and holds it so the address cannot be reused meanwhile.
using StateTimelineLanes = std::shared_ptr<const QList<StateTimelineLane>>;

// What the panel's options ask for, read leniently: a value of the wrong
// type counts as absent.
struct StateTimelineOptions {
    double rowHeight = 0.8;       // "rowHeight": a number, clamped to 0.1 .. 1.0
    QString showValue = QStringLiteral("auto"); // "showValue": a text
    bool mergeValues = true;      // "mergeValues": only false turns merging off

    // Segment texts are drawn unless showValue is "never".
    [[nodiscard]] bool showsValue() const;
    [[nodiscard]] static StateTimelineOptions of(const QJsonObject &options);

    friend bool operator==(const StateTimelineOptions &, const StateTimelineOptions &) = default;
};

// A state colour text, trimmed: "#RGB", "#RRGGBB", "#RRGGBBAA" (alpha last,
// as everywhere in the app), or "rgb(...)"/"rgba(...)" with whole-number
// channels clamped to 0..255 and an optional alpha 0..1 (1 when it does not
// parse). Anything else gives none.
[[nodiscard]] std::optional<QColor> parseStateColor(const QString &text);

// The frame's time field as doubles: numbers by value, texts parsed as
// decimal numbers, anything else (or a text that does not parse) NaN.
[[nodiscard]] QList<double> stateTimelineTimes(const Field &timeField);

// The sample order: 0 .. n-1 when the times that are numbers never go
// backwards; otherwise sorted by time, equal times by index, NaN last.
[[nodiscard]] QList<qsizetype> timeOrder(const QList<double> &times);

// The first field of type time, or none.
[[nodiscard]] const Field *timeFieldOf(const DataFrame &frame);
// Every field that is not a time field and has at least one value.
[[nodiscard]] QList<Field> stateFieldsOf(const DataFrame &frame);
// The first frame with a time field and at least one state field.
[[nodiscard]] std::optional<DataFrame> stateTimelineFrame(const QList<DataFrame> &frames);

// The field's own configuration over the panel defaults (see the .cpp).
[[nodiscard]] std::optional<FieldConfigDefaults> mergeDefaults(const std::optional<FieldConfigDefaults> &own,
                                                               const std::optional<FieldConfigDefaults> &panel);

// Colour text -> family, shared by every lane of one build.
using StateFamilyCache = QHash<QRgb, SafetyFamily>;

// The spans of one field: runs of equal values merged (unless merge is off),
// each ending at the next run's time and the last at the window end.
[[nodiscard]] QList<StateTimelineSegment> stateSegments(const Field &field, const QList<qsizetype> &order,
                                                        const DisplayProcessor &display, const QList<double> &times,
                                                        double windowEndMs, bool merge,
                                                        const ds::FernloColors &colors, StateFamilyCache &families);

// The instrument palette's fill and text colour of a state family; counter
// counts the neutral states before this one in its lane.
[[nodiscard]] std::pair<QColor, std::optional<QColor>> instrumentStatePaint(SafetyFamily family,
                                                                           const ds::FernloColors &colors,
                                                                           int counter);
// The neutral ramp's strong rung when primary text reaches 4.5:1 on it,
// else its middle rung.
[[nodiscard]] QColor neutralRampDarkRung(const ds::FernloColors &colors);
// A lane's segments recoloured with the instrument palette; fully
// transparent states stay as they are.
[[nodiscard]] QList<StateTimelineSegment> instrumentSegments(const QList<StateTimelineSegment> &segments,
                                                             const ds::FernloColors &colors);

// The lanes of a frame: one per state field, in frame order. With
// instrumentColors the lanes take the instrument palette.
[[nodiscard]] QList<StateTimelineLane> buildStateTimelineLanes(const DataFrame &frame, const Panel &panel,
                                                               const KorvoGrafanaTheme &theme, double windowEndMs,
                                                               bool mergeValues, const ds::FernloColors &colors,
                                                               bool instrumentColors);

// The text shown when there are no lanes: the panel defaults' noValue, else "No data".
[[nodiscard]] QString stateTimelineNoDataText(const Panel &panel);

// The state timeline of one panel build: its options, window and lanes.
class StateTimelinePanel {
public:
    StateTimelinePanel(Panel panel, QList<DataFrame> frames, KorvoGrafanaTheme theme,
                       std::optional<TimeRange> timeRange);

    [[nodiscard]] double rowHeight() const { return m_options.rowHeight; }
    [[nodiscard]] bool showValue() const { return m_options.showsValue(); }
    [[nodiscard]] bool mergeValues() const { return m_options.mergeValues; }
    // The window's ends in epoch milliseconds; NaN without a time range.
    [[nodiscard]] double rangeStartMs() const;
    [[nodiscard]] double rangeEndMs() const;
    [[nodiscard]] bool hasLinks() const;
    [[nodiscard]] QString noDataText() const { return stateTimelineNoDataText(m_panel); }

    // No lanes without a qualifying frame.
    [[nodiscard]] QList<StateTimelineLane> lanes(const ds::FernloColors &colors, bool instrumentColors) const;

private:
    Panel m_panel;
    QList<DataFrame> m_frames;
    KorvoGrafanaTheme m_theme;
    std::optional<TimeRange> m_timeRange;
    StateTimelineOptions m_options;
};

} // namespace korvo
