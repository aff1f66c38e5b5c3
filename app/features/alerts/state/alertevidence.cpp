/*
 * Gathers what an alert's panel shows now and cuts from it the hour that the focus card draws.
 * alertEvidence watches the dashboard, finds the panel in it, then watches that panel's data and
 * resolves its reading, giving up at the first piece that is missing. Two private providers narrow
 * the watched states to the parts needed here. evidenceSamples turns the frames into timed values,
 * and focusEvidenceFor later works on the finished evidence alone, without any provider, so the
 * time and zone come from its caller.
 */
#include "features/alerts/state/alertevidence.h"

#include "dashboard_state/grafanathemeprovider.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "design_system/formats/korvoformats.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Past this many milliseconds from the epoch a date cannot hold the time.
constexpr double kMaxEpochMs = 8.64e15;

// The dashboard as far as evidence needs it, and only when it changes: a
// reload or a failed reload that keeps the value rebuilds nothing.
const Family<Provider<std::optional<Dashboard>>, SiteDashboardKey> evidenceDashboardProvider =
    family<SiteDashboardKey>(u"_evidenceDashboardProvider"_s,
                             [](Ref &ref, const SiteDashboardKey &key) -> std::optional<Dashboard> {
                                 const AsyncValue<CachedData<Dashboard>> state = ref.watch(dashboardProvider(key));
                                 if (const CachedData<Dashboard> *held = state.valueOrNull())
                                     return held->data;
                                 return std::nullopt;
                             });

// The equality covers just these three fields, so a panel data change outside them yields an equal
// value.
struct HeldPanelData {
    QList<DataFrame> frames;
    QDateTime fetchedAt;
    bool stale = false;

    friend bool operator==(const HeldPanelData &, const HeldPanelData &) = default;
};

// The panel's current frames, reduced the same way.
const Family<Provider<std::optional<HeldPanelData>>, PanelKey> evidencePanelDataProvider =
    family<PanelKey>(u"_evidencePanelDataProvider"_s, [](Ref &ref, const PanelKey &key) -> std::optional<HeldPanelData> {
        const AsyncValue<PanelData> state = ref.watch(panelDataProvider(key));
        if (const PanelData *held = state.valueOrNull())
            return HeldPanelData{held->data, held->fetchedAt, held->isStale};
        return std::nullopt;
    });

// The limit itself counts as past for an upper limit but not for a lower one: with limit 80, a
// value of 80 is past it when `above` is set and not past it otherwise.
bool pastLimit(double value, const BreachInfo &breach)
{
    if (std::isnan(value))
        return false;
    return breach.above ? value >= breach.value : value < breach.value;
}

} // namespace

QList<EvidenceSample> evidenceSamples(const QList<DataFrame> &frames)
{
    for (const DataFrame &frame : frames) {
        const QList<Field> &fields = frame.fields();
        const auto value = std::find_if(fields.cbegin(), fields.cend(),
                                        [](const Field &f) { return f.type() != FieldType::time; });
        // A frame with nothing but time fields, or with no fields, is passed over in favour of the
        // next one.
        if (value == fields.cend())
            continue;
        const auto time = std::find_if(fields.cbegin(), fields.cend(),
                                       [](const Field &f) { return f.type() == FieldType::time; });
        // The search ends at the first frame that has a value field; without a time field there,
        // later frames are not tried.
        if (time == fields.cend())
            return {};
        const FieldValues &times = time->values();
        const FieldValues &values = value->values();
        // Columns of unequal length are paired up to the shorter one, so neither is read past its
        // end.
        const qsizetype n = std::min(times.size(), values.size());
        QList<EvidenceSample> samples;
        samples.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            const double t = times.number(i);
            const double v = values.number(i);
            // This must come before the cast below, because converting a NaN or an out-of-range
            // double to an integer is undefined.
            if (!std::isfinite(t) || !std::isfinite(v) || std::abs(t) > kMaxEpochMs)
                continue;
            // Fractions of a millisecond are cut toward zero, so 1500.9 becomes 1500.
            const auto ms = static_cast<qint64>(std::trunc(t));
            samples.append(EvidenceSample{QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), v});
        }
        return samples;
    }
    return {};
}

std::optional<FocusEvidence> focusEvidenceFor(const AlertEvidence &evidence, const QDateTime &now,
                                              const QTimeZone &zone)
{
    if (!evidence.breach)
        return std::nullopt;
    const BreachInfo &breach = *evidence.breach;
    // Cached data is measured back from its fetch; measured from now, an old cache could have no
    // samples left in the hour.
    const QDateTime anchor = evidence.stale ? evidence.fetchedAt : now;
    const QDateTime start = anchor.toUTC().addSecs(-3600);

    QList<const EvidenceSample *> window;
    // The window keeps pointers into evidence.samples, so the clock times stay at hand beside the
    // bare values copied out below.
    for (const EvidenceSample &s : evidence.samples) {
        if (s.at >= start)
            window.append(&s);
    }
    // Past this point evidence.samples is not empty either, which the first() calls below rely on.
    if (window.size() < 2)
        return std::nullopt;

    FocusEvidence out;
    out.limitValue = breach.value;
    out.windowValues.reserve(window.size());
    for (const EvidenceSample *s : std::as_const(window))
        out.windowValues.append(s->value);
    // The index counts within the window, not within evidence.samples. With an upper limit of 80
    // and the values 70, 78, 80, 85 it is 2; with no value past the limit it stays unset.
    for (qsizetype i = 0; i < out.windowValues.size(); ++i) {
        if (pastLimit(out.windowValues[i], breach)) {
            out.crossIndex = int(i);
            break;
        }
    }

    // The whole sample list is checked, not the window. For a start of 11:00, a first sample at
    // 10:58 or at 11:00 covers the hour, while one at 11:20 gives a caption starting from 11:20.
    // This takes the samples to be in time order.
    const bool fullCoverage = evidence.samples.first().at <= start;
    const QString firstClock = ds::KorvoFormats::clockTime(window.first()->at, zone);
    if (evidence.stale)
        out.windowCaption = fullCoverage
                                ? u"Cached · hour to "_s + ds::KorvoFormats::clockTime(evidence.fetchedAt, zone)
                                : u"Cached · since "_s + firstClock;
    else
        out.windowCaption = fullCoverage ? u"Last 1 h"_s : u"Since "_s + firstClock;

    // A reading without a formatter falls back to Qt's plain number text.
    const QString limit = evidence.reading.format ? evidence.reading.format(out.limitValue)
                                                  : QString::number(out.limitValue);
    if (!out.crossIndex)
        out.limitText = u"limit "_s + limit + u" · not crossed in this window"_s;
    else if (*out.crossIndex == 0)
        out.limitText = u"limit "_s + limit + u" · past it the whole window"_s;
    else
        out.limitText = u"limit "_s + limit + u" · crossed "_s
                        + ds::KorvoFormats::clockTime(window.at(*out.crossIndex)->at, zone);
    return out;
}

std::optional<AlertEvidence> alertEvidence(Ref &ref, const QString &slug, const QString &dashboardUid, int panelId)
{
    const std::optional<Dashboard> dashboard = ref.watch(evidenceDashboardProvider(SiteDashboardKey{slug, dashboardUid}));
    if (!dashboard)
        return std::nullopt;
    const QList<Panel> panels = renderablePanels(*dashboard);
    const auto panel = std::find_if(panels.cbegin(), panels.cend(), [&](const Panel &p) { return p.id == panelId; });
    if (panel == panels.cend())
        return std::nullopt;
    // Watched after the panel is found, so the panel's data is not asked for while the dashboard
    // is absent or lacks the panel.
    const std::optional<HeldPanelData> data = ref.watch(evidencePanelDataProvider(PanelKey{dashboardUid, panelId, slug}));
    if (!data)
        return std::nullopt;
    const KorvoGrafanaTheme theme = ref.watch(grafanaThemeProvider);
    std::optional<PanelReading> reading = resolvePanelReading(data->frames, *panel, theme);
    if (!reading)
        return std::nullopt;
    AlertEvidence evidence;
    // Must stay ahead of the next line, which moves the reading away.
    evidence.breach = breachInfoFor(*reading);
    evidence.reading = std::move(*reading);
    evidence.samples = evidenceSamples(data->frames);
    evidence.panelTitle = panel->title;
    if (!dashboard->title.isEmpty())
        evidence.dashboardTitle = dashboard->title;
    evidence.stale = data->stale;
    evidence.fetchedAt = data->fetchedAt;
    return evidence;
}

const Family<Provider<std::optional<AlertEvidence>>, PanelKey> alertEvidenceProvider =
    family<PanelKey>(u"alertEvidenceProvider"_s, [](Ref &ref, const PanelKey &key) {
        // The key is built with the slug last, while the function takes it first.
        return alertEvidence(ref, key.slug, key.dashboardUid, key.panelId);
    });

} // namespace korvo
