/*
 * Flattens one alert, its evidence and the user's rights into the values a row draws. alertRowView
 * starts from an empty view and fills in only what applies, so an untouched field means there is
 * nothing to show. The focus card and the ordinary rows share the value and limit texts but take
 * their samples, limit and crossing from different places. The action flags come last because they
 * depend on the mute state worked out before them.
 */
#include "features/alerts/state/alertrowview.h"

#include "data/alerts/alertmutekeys.h"
#include "design_system/formats/korvoformats.h"
#include "features/alerts/state/alertdays.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

ds::AlertSeverity cardSeverity(AlertSeverity severity)
{
    // With no default label, the compiler can warn when a severity is added and not handled here.
    // Info leaves the switch and uses the return below.
    switch (severity) {
    case AlertSeverity::critical:
        return ds::AlertSeverity::critical;
    case AlertSeverity::warning:
        return ds::AlertSeverity::warning;
    case AlertSeverity::info:
        break;
    }
    return ds::AlertSeverity::info;
}

QString evidenceCaptionOf(const AlertEvidence &evidence)
{
    // The separator appears only when both titles exist, and with neither the caption is empty.
    if (evidence.panelTitle.isEmpty())
        return evidence.dashboardTitle.value_or(QString());
    if (!evidence.dashboardTitle)
        return evidence.panelTitle;
    return evidence.panelTitle + u" · "_s + *evidence.dashboardTitle;
}

} // namespace

QList<double> lastRowSamples(const QList<double> &samples)
{
    if (samples.size() <= kRowSampleLimit)
        return samples;
    // Drops from the front to keep the newest: 75 samples start at index 15 and leave 60. The
    // early return above keeps this start from going negative.
    return samples.sliced(samples.size() - kRowSampleLimit);
}

std::optional<int> firstCrossing(const QList<double> &samples, double limit, bool above)
{
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const double v = samples[i];
        if (std::isnan(v))
            continue;
        // A sample equal to the limit counts for an upper limit but not for a lower one. With
        // limit 80, the samples 78, 80 cross at index 1 when above is true; 80, 79 cross at index
        // 1 when it is false.
        if (above ? v >= limit : v < limit)
            return int(i);
    }
    return std::nullopt;
}

bool idIsAlertNumber(const QString &fingerprint)
{
    // Only the success flag matters. An empty id, one with letters such as "a1f3" and a number too
    // large for 64 bits all fail.
    bool ok = false;
    (void)fingerprint.toLongLong(&ok);
    return ok;
}

AlertRowView alertRowView(const AlertRowInputs &in)
{
    const Alert &a = in.alert;
    AlertRowView v;
    v.severity = cardSeverity(a.severity);
    v.lifecycle = a.acknowledged ? ds::AlertLifecycle::acknowledged : ds::AlertLifecycle::firing;
    v.name = a.alertname;
    v.summary = a.summary;

    // 1. Evidence.
    if (in.evidence && in.evidence->breach) {
        const AlertEvidence &e = *in.evidence;
        const BreachInfo &breach = *e.breach;
        v.valueText = e.reading.comparedValueText(breach.value);
        v.limitText = e.reading.comparedLimitText(breach.value);
        // Equality is tested first and exactly, so a reading of 80 against a limit of 80 is `at`,
        // whichever side the limit guards.
        v.direction = e.reading.value == breach.value
                          ? ds::BreachDirection::at
                          : (breach.above ? ds::BreachDirection::above : ds::BreachDirection::below);
        if (in.focus) {
            v.breachPhrase = breach.above ? u"above alarm limit"_s : u"below alarm limit"_s;
            // When no window comes back, the phrase and the texts above stay, but the samples,
            // limit value and crossing remain unset.
            if (const std::optional<FocusEvidence> window = focusEvidenceFor(e, in.now, in.zone)) {
                v.samples = window->windowValues;
                v.limitValue = window->limitValue;
                v.crossIndex = window->crossIndex;
                v.windowCaption = window->windowCaption;
                v.limitLine = window->limitText;
            }
        } else {
            v.samples = lastRowSamples(e.reading.samples);
            v.limitValue = breach.value;
            // Searched in the trimmed samples, because the index must point into what is drawn. If
            // 75 samples first cross at 20, the index here is 5.
            v.crossIndex = firstCrossing(v.samples, breach.value, breach.above);
        }
    }
    // 2. Evidence caption.
    if (in.focus && in.evidence)
        v.evidenceCaption = evidenceCaptionOf(*in.evidence);

    // 4.-7.
    const bool mayManage = in.siteChosen && in.mayManage;
    if (a.silenceEndsAt)
        v.shelvedText = shelvedStamp(ds::KorvoFormats::clockTime(*a.silenceEndsAt, in.zone), a.silenceCreatedBy, in.me);
    // Unknown mute keys count as not muted, which leaves out the text and the unmute action.
    const bool muted = in.muteKeys && isMutedForMe(a, *in.muteKeys);
    if (muted)
        v.mutedText = u"Muted for you"_s;

    // 8. Time.
    if (!in.focus || isKnownTime(a.startsAt))
        v.timeText = ds::KorvoFormats::timePair(a.startsAt, in.now, in.zone);

    // 9. Acknowledgement.
    if (a.acknowledged) {
        std::optional<QDateTime> at;
        if (a.ackAt)
            at = *a.ackAt;
        v.ackText = ds::KorvoFormats::ackAttribution(at, a.ackBy, in.zone);
    }

    // 10. Actions.
    const bool firing = !a.acknowledged;
    // An acknowledged alert loses acknowledge, shelve and mute, but unshelve and unmute don't
    // depend on `firing`, so quieting can still be undone.
    v.acknowledge = firing && idIsAlertNumber(a.fingerprint);
    v.shelve = firing && !a.labels.isEmpty() && mayManage;
    v.unshelve = a.silenceEndsAt.has_value() && mayManage;
    // Excluding `muted` means that mute and unmute are never offered together.
    v.mute = firing && canMuteForMe(a) && !muted;
    v.unmute = muted;
    v.open = a.dashboardUid.has_value();
    v.evidenceDrill = in.focus && a.dashboardUid.has_value();
    return v;
}

} // namespace korvo
