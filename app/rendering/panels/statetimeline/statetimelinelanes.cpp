/*
 * Turns a query result into the lanes of a state timeline. The first frame with a time field and a
 * non-empty state field is chosen, its times are read and ordered once, and each state field then
 * gets its merged config, its overrides and a display processor before being cut into spans. A
 * span's safety family is judged from its configured colour, so recolouring with the instrument
 * palette has to come after the cutting. NaN stands for a missing time or window end throughout.
 * StateTimelinePanel holds the inputs of one build and runs this path on request.
 */
#include "rendering/panels/statetimeline/statetimelinelanes.h"

#include "design_system/color/legibility.h"
#include "design_system/color/rgbacolor.h"
#include "grafana_compat/overrides/fieldoverrides.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr double kTimelineNaN = std::numeric_limits<double>::quiet_NaN();

bool timelineIsHex(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    });
}

// Two cells are one state: numbers by value (two NaNs alike), texts by text,
// flags by flag, null with null; cells of different kinds never.
bool timelineSameValue(const FieldValues &values, qsizetype a, qsizetype b)
{
    const CellKind kind = values.kind(a);
    if (kind != values.kind(b))
        return false;
    switch (kind) {
    case CellKind::null:
        return true;
    case CellKind::number: {
        const double x = values.number(a);
        const double y = values.number(b);
        // NaN never equals itself, so without the second test a run of NaN samples would break
        // into one span per sample.
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    case CellKind::string:
        return values.string(a) == values.string(b);
    case CellKind::boolean:
        return values.boolean(a) == values.boolean(b);
    case CellKind::other:
        return values.otherJson(a) == values.otherJson(b);
    }
    return false;
}

// The display of each distinct cell of one field, made once: states repeat.
class TimelineDisplayMemo {
public:
    explicit TimelineDisplayMemo(const DisplayProcessor &display) : m_display(display) {}

    // The reference may point into m_texts, a QHash whose entries can move on insertion, so use it
    // before the next call.
    const DisplayValue &of(const FieldValues &values, qsizetype row)
    {
        switch (values.kind(row)) {
        case CellKind::number: {
            const double x = values.number(row);
            // Keyed by bit pattern because a NaN key compared as a double would never be found
            // again. 0.0 and -0.0 get separate entries, although timelineSameValue counts them as
            // one state.
            const auto key = std::bit_cast<quint64>(x);
            auto it = m_numbers.find(key);
            if (it == m_numbers.end())
                it = m_numbers.emplace(key, m_display(values.at(row))).first;
            return it->second;
        }
        case CellKind::string:
        case CellKind::other: {
            // An other cell shows as its JSON text, like a string of that text.
            const QString text = values.at(row).toString();
            auto it = m_texts.find(text);
            if (it == m_texts.end())
                it = m_texts.insert(text, m_display(values.at(row)));
            return *it;
        }
        case CellKind::boolean: {
            std::optional<DisplayValue> &slot = values.boolean(row) ? m_true : m_false;
            if (!slot)
                slot = m_display(values.at(row));
            return *slot;
        }
        case CellKind::null:
            break;
        }
        if (!m_null)
            m_null = m_display(values.at(row));
        return *m_null;
    }

private:
    // Held by reference: the processor must outlive the memo.
    const DisplayProcessor &m_display;
    std::unordered_map<quint64, DisplayValue> m_numbers;
    QHash<QString, DisplayValue> m_texts;
    std::optional<DisplayValue> m_true;
    std::optional<DisplayValue> m_false;
    std::optional<DisplayValue> m_null;
};

} // namespace

// Without a new text colour the segment keeps the one it had, so passing none does not clear it.
StateTimelineSegment StateTimelineSegment::copyWith(const QColor &newColor,
                                                    const std::optional<QColor> &newTextColor) const
{
    StateTimelineSegment copy = *this;
    copy.color = newColor;
    if (newTextColor)
        copy.textColor = newTextColor;
    return copy;
}

bool StateTimelineOptions::showsValue() const
{
    return showValue != u"never"_s;
}

StateTimelineOptions StateTimelineOptions::of(const QJsonObject &options)
{
    StateTimelineOptions read;
    const QJsonValue rowHeight = options.value(u"rowHeight"_s);
    if (rowHeight.isDouble()) {
        const double v = rowHeight.toDouble();
        // The clamp turns 0.05 into 0.1 and 3 into 1.0; a NaN is skipped and leaves the default
        // 0.8.
        if (!std::isnan(v))
            read.rowHeight = v < 0.1 ? 0.1 : v > 1.0 ? 1.0 : v;
    }
    const QJsonValue showValue = options.value(u"showValue"_s);
    if (showValue.isString())
        read.showValue = showValue.toString();
    const QJsonValue merge = options.value(u"mergeValues"_s);
    // Merging stays on for a missing option and for the text "false", since neither is a JSON
    // boolean.
    read.mergeValues = !(merge.isBool() && !merge.toBool());
    return read;
}

std::optional<QColor> parseStateColor(const QString &text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    // The short form is widened by doubling each digit, so "#f80" is parsed as "#ff8800". The size
    // of 4 counts the "#". A text such as "#12g" fails the hex test and goes to parseDisplayColor
    // as it is.
    if (trimmed.size() == 4 && trimmed.startsWith(u'#') && timelineIsHex(trimmed.sliced(1))) {
        QString doubled = u"#"_s;
        for (QChar c : trimmed.sliced(1))
            doubled.append(c).append(c);
        return ds::toQColor(parseDisplayColor(doubled));
    }
    return ds::toQColor(parseDisplayColor(trimmed.toString()));
}

// One entry is appended per row, even for unusable cells, so an index into the result is also the
// row number in the frame's other fields.
QList<double> stateTimelineTimes(const Field &timeField)
{
    const FieldValues &values = timeField.values();
    QList<double> times;
    times.reserve(values.size());
    for (qsizetype row = 0; row < values.size(); ++row) {
        switch (values.kind(row)) {
        case CellKind::number:
            times.append(values.number(row));
            break;
        case CellKind::string: {
            bool ok = false;
            const double t = values.string(row).trimmed().toDouble(&ok);
            times.append(ok ? t : kTimelineNaN);
            break;
        }
        default:
            times.append(kTimelineNaN);
        }
    }
    return times;
}

// Returns row indexes instead of sorted times, because the same order is applied to every state
// field of the frame.
QList<qsizetype> timeOrder(const QList<double> &times)
{
    QList<qsizetype> order(times.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    // NaN times are dropped later, so order is judged over the numbers alone:
    // 5, NaN, 3 is out of order.
    bool inOrder = true;
    // Starting at minus infinity lets the first number pass the comparison, whatever its sign.
    double last = -std::numeric_limits<double>::infinity();
    for (const double t : times) {
        if (std::isnan(t))
            continue;
        if (t < last) {
            inOrder = false;
            break;
        }
        last = t;
    }
    if (inOrder)
        return order;
    // The NaN tests give the comparator a consistent order, which std::stable_sort requires; plain
    // x < y would make NaN equivalent to every number. For times 5, NaN, 3 the result is 2, 0, 1.
    std::stable_sort(order.begin(), order.end(), [&times](qsizetype a, qsizetype b) {
        const double x = times[a];
        const double y = times[b];
        if (std::isnan(x))
            return false;
        if (std::isnan(y))
            return true;
        return x < y;
    });
    return order;
}

// Gives a pointer, not a copy, so the frame must outlive its use.
const Field *timeFieldOf(const DataFrame &frame)
{
    for (const Field &field : frame.fields()) {
        if (field.type() == FieldType::time)
            return &field;
    }
    return nullptr;
}

QList<Field> stateFieldsOf(const DataFrame &frame)
{
    QList<Field> fields;
    for (const Field &field : frame.fields()) {
        if (field.type() != FieldType::time && !field.values().isEmpty())
            fields.append(field);
    }
    return fields;
}

std::optional<DataFrame> stateTimelineFrame(const QList<DataFrame> &frames)
{
    for (const DataFrame &frame : frames) {
        if (timeFieldOf(frame) && !stateFieldsOf(frame).isEmpty())
            return frame;
    }
    return std::nullopt;
}

// The panel defaults alone when the field has none, the field's alone when
// the panel has none; else each setting from the field when present, custom
// merged key by key with the field's entries winning (absent when both are).
std::optional<FieldConfigDefaults> mergeDefaults(const std::optional<FieldConfigDefaults> &own,
                                                 const std::optional<FieldConfigDefaults> &panel)
{
    if (!own)
        return panel;
    if (!panel)
        return own;
    // withDefaults works on a Field, so the field's config travels in a throwaway one with no name
    // or values, and just the resulting config is read back.
    std::optional<FieldConfigDefaults> merged =
        withDefaults(Field(QString(), FieldType::other, FieldValues(), own), panel).config();
    // Keeps custom absent when neither side had one, whatever the merge left there.
    if (merged && !own->custom && !panel->custom)
        merged->custom.reset();
    return merged;
}

QList<StateTimelineSegment> stateSegments(const Field &field, const QList<qsizetype> &order,
                                          const DisplayProcessor &display, const QList<double> &times,
                                          double windowEndMs, bool merge, const ds::FernloColors &colors,
                                          StateFamilyCache &families)
{
    const FieldValues &values = field.values();
    // Rows beyond the shorter of the two lists are ignored, as they lack either a value or a time.
    const qsizetype n = std::min(values.size(), times.size());
    QList<StateTimelineSegment> segments;
    if (n == 0)
        return segments;
    QList<qsizetype> samples;
    samples.reserve(n);
    segments.reserve(n);
    for (const qsizetype index : order) {
        // The order covers all the times, so it can hold indexes past the end of a shorter field;
        // those must go before any cell is read, along with rows whose time is NaN.
        if (index < n && !std::isnan(times[index]))
            samples.append(index);
    }
    if (samples.isEmpty())
        return segments;

    TimelineDisplayMemo memo(display);
    // Appends the span of the run that begins at sample s. Its text and colour come from that
    // first sample, and next is the first sample of the following run, or none for the last run.
    auto close = [&](qsizetype s, std::optional<qsizetype> next) {
        const DisplayValue &shown = memo.of(values, s);
        StateTimelineSegment segment;
        segment.from = times[s];
        // A last sample at 50 with the window ending at 40 would run backwards; the check below
        // turns it into 50 to 50.
        segment.to = next ? times[*next] : windowEndMs;
        // Also an end that is not a number (no window) gives a zero-length span.
        if (!(segment.to >= segment.from))
            segment.to = segment.from;
        // A missing colour and one that does not parse both end up transparent, which the family
        // choice below and instrumentSegments treat as having no colour.
        segment.color = parseStateColor(shown.color.value_or(QString())).value_or(QColor(Qt::transparent));
        segment.text = shown.text;
        if (segment.color.alpha() == 0) {
            segment.family = SafetyFamily::neutral;
        } else {
            // The cache key is the parsed colour, so different spellings of one colour share an
            // entry. The cache must not be reused with another set of colours, since familyOf also
            // depends on them.
            const QRgb key = segment.color.rgba();
            auto it = families.constFind(key);
            if (it == families.constEnd())
                it = families.insert(key, familyOf(colors, segment.color));
            segment.family = it.value();
        }
        segments.append(std::move(segment));
    };

    qsizetype start = samples.first();
    // The loop goes one step past the last sample so that the final run is closed too. With times
    // 0, 10, 20, 30, values A, A, B, B and the window ending at 40, i = 2 closes A as 0 to 20 and
    // i = 4 closes B as 20 to 40.
    for (qsizetype i = 1; i <= samples.size(); ++i) {
        // Compares with the first sample of the run. With merging off every sample closes the one
        // before it, even when the values are equal.
        if (i < samples.size() && merge && timelineSameValue(values, samples[i], start))
            continue;
        close(start, i < samples.size() ? std::optional(samples[i]) : std::nullopt);
        if (i < samples.size())
            start = samples[i];
    }
    return segments;
}

QColor neutralRampDarkRung(const ds::FernloColors &colors)
{
    // Getting textPrimary back unchanged from textGradeOf means that primary text is readable on
    // neutralInk as it stands.
    return ds::textGradeOf(colors.textPrimary, colors.neutralInk) == colors.textPrimary ? colors.neutralInk
                                                                                        : colors.neutralFillStrong;
}

std::pair<QColor, std::optional<QColor>> instrumentStatePaint(SafetyFamily family, const ds::FernloColors &colors,
                                                             int counter)
{
    switch (family) {
    case SafetyFamily::alarm:
        // No text colour is given for alarm and warning fills, which leaves the choice to the
        // painter.
        return {colors.critical, std::nullopt};
    case SafetyFamily::warning:
        return {colors.warning, std::nullopt};
    case SafetyFamily::neutral:
        break;
    }
    // Even and odd counters alternate between two fills, so that neighbouring neutral states stay
    // distinguishable; both carry primary text.
    return {counter % 2 == 0 ? colors.surfaceRaised : neutralRampDarkRung(colors), colors.textPrimary};
}

QList<StateTimelineSegment> instrumentSegments(const QList<StateTimelineSegment> &segments,
                                               const ds::FernloColors &colors)
{
    QList<StateTimelineSegment> out;
    out.reserve(segments.size());
    // Counts the neutral states painted so far; alarm, warning and transparent spans do not
    // advance it. Neutral, alarm, neutral, transparent, neutral therefore gets surfaceRaised,
    // critical, the dark rung, no change, surfaceRaised.
    int neutrals = 0;
    for (const StateTimelineSegment &segment : segments) {
        if (segment.color.alpha() == 0) {
            out.append(segment);
            continue;
        }
        const auto [fill, text] = instrumentStatePaint(segment.family, colors, neutrals);
        out.append(segment.copyWith(fill, text));
        if (segment.family == SafetyFamily::neutral)
            ++neutrals;
    }
    return out;
}

QList<StateTimelineLane> buildStateTimelineLanes(const DataFrame &frame, const Panel &panel,
                                                 const KorvoGrafanaTheme &theme, double windowEndMs,
                                                 bool mergeValues, const ds::FernloColors &colors,
                                                 bool instrumentColors)
{
    QList<StateTimelineLane> lanes;
    const Field *timeField = timeFieldOf(frame);
    if (!timeField)
        return lanes;
    const QList<double> times = stateTimelineTimes(*timeField);
    const QList<qsizetype> order = timeOrder(times);
    const std::optional<FieldConfigDefaults> defaults =
        panel.fieldConfig ? std::optional(panel.fieldConfig->defaults) : std::nullopt;
    const QList<FieldOverride> overrides = panel.fieldConfig ? panel.fieldConfig->overrides : QList<FieldOverride>();
    // Lives for one build, during which the colours are fixed, and is shared by all lanes so that
    // a repeated colour is classified once.
    StateFamilyCache families;

    for (const Field &stateField : stateFieldsOf(frame)) {
        const std::optional<FieldConfigDefaults> config = mergeDefaults(stateField.config(), defaults);
        // Without a config on either side the field keeps none.
        Field field = stateField.copyWith(std::nullopt, std::nullopt, std::nullopt, config);
        // Overrides go on after the defaults are merged and before the display processor is made,
        // so they affect texts and colours. The field is passed as a list of one; should the
        // result be empty, the field stays as it was.
        if (!overrides.isEmpty())
            field = applyFieldOverrides({field}, overrides).value(0, field);
        const DisplayProcessor display = getDisplayProcessor(field, theme);
        QList<StateTimelineSegment> segments =
            stateSegments(field, order, display, times, windowEndMs, mergeValues, colors, families);
        // The spans must already carry their families here, because the new fills are picked by
        // family.
        if (instrumentColors)
            segments = instrumentSegments(segments, colors);
        // Read from the overridden field, so a display name set by an override names the lane.
        const std::optional<QString> displayName = field.config() ? field.config()->displayName : std::nullopt;
        lanes.append(StateTimelineLane{displayName.value_or(field.name()), std::move(segments)});
    }
    return lanes;
}

QString stateTimelineNoDataText(const Panel &panel)
{
    // A noValue that is present but empty counts as set and gives an empty text.
    if (panel.fieldConfig && panel.fieldConfig->defaults.noValue)
        return *panel.fieldConfig->defaults.noValue;
    return u"No data"_s;
}

// The options are read from m_panel, since the parameter has been moved from by then. This relies
// on m_panel being declared before m_options.
StateTimelinePanel::StateTimelinePanel(Panel panel, QList<DataFrame> frames, KorvoGrafanaTheme theme,
                                       std::optional<TimeRange> timeRange)
    : m_panel(std::move(panel))
    , m_frames(std::move(frames))
    , m_theme(theme)
    , m_timeRange(std::move(timeRange))
    , m_options(StateTimelineOptions::of(m_panel.options))
{
}

double StateTimelinePanel::rangeStartMs() const
{
    return m_timeRange ? static_cast<double>(m_timeRange->from.toMSecsSinceEpoch()) : kTimelineNaN;
}

double StateTimelinePanel::rangeEndMs() const
{
    return m_timeRange ? static_cast<double>(m_timeRange->to.toMSecsSinceEpoch()) : kTimelineNaN;
}

bool StateTimelinePanel::hasLinks() const
{
    return m_panel.links && !m_panel.links->isEmpty();
}

QList<StateTimelineLane> StateTimelinePanel::lanes(const ds::FernloColors &colors, bool instrumentColors) const
{
    // Later frames that would also qualify are not drawn.
    const std::optional<DataFrame> frame = stateTimelineFrame(m_frames);
    if (!frame)
        return {};
    // Without a time range rangeEndMs is NaN, which gives the last span of each lane zero length.
    return buildStateTimelineLanes(*frame, m_panel, m_theme, rangeEndMs(), m_options.mergeValues, colors,
                                   instrumentColors);
}

} // namespace korvo
