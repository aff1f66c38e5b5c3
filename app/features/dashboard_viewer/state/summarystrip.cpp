/*
 * Decides which form a page summary takes and turns it into words, a width and coloured spans. The
 * head, the suffixes, the width and the spans all ask summaryFormOf(), so they agree on one form.
 * fit() measures the candidate lines with width(); its choice is what spans() takes, and the
 * resulting spans are what placeSummarySpans() puts on the line. The same summary has to be passed
 * throughout, as no state is kept here.
 */
#include "features/dashboard_viewer/state/summarystrip.h"

#include "features/dashboard_viewer/state/summarystriptexts.h"

#include <cmath>

namespace korvo {

namespace ss = summarystrip;

namespace {

// Only a count of 1 takes the singular, so 0 gives "0 readings".
QString ssCount(int count, const QString &one, const QString &many)
{
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

// "2 alarms" and "1 warning", each only when above 0.
QString ssAlarmPart(const SectionCounts &counts)
{
    return counts.alarm > 0 ? ssCount(counts.alarm, ss::alarm, ss::alarms) : QString();
}

QString ssWarningPart(const SectionCounts &counts)
{
    return counts.warning > 0 ? ssCount(counts.warning, ss::warning, ss::warnings) : QString();
}

QString ssWorstText(const DashboardPageSummary &summary, bool phone)
{
    if (!summary.worst)
        return {};
    return phone ? summary.worst->state.label : summaryReadingLine(summary.worst->state);
}

// Dropping empty parts first avoids stray separators: 2 alarms and no warnings give "2 alarms"
// with nothing after it.
QString ssJoinNonEmpty(const QStringList &parts, const QString &separator)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(separator);
}

} // namespace

// The order of the tests decides the form. Abnormal comes before the pending checks, so an alarm
// shows while other readings still load. Unavailable panels count only once nothing is pending: 0
// pending and 2 unavailable is partlyRead, while 3 pending and 2 unavailable is loading.
SummaryForm summaryFormOf(const DashboardPageSummary &summary)
{
    if (summary.hasNoReadings())
        return SummaryForm::noReadings;
    // The worst reading is required as well, because the abnormal head ends with its text.
    if (summary.worst && (summary.counts.alarm != 0 || summary.counts.warning != 0))
        return SummaryForm::abnormal;
    if (summary.hasNothingRead())
        return SummaryForm::nothingRead;
    if (summary.pending == 0 && summary.unavailable > 0)
        return SummaryForm::partlyRead;
    if (summary.pending == 0)
        return SummaryForm::allNormal;
    return SummaryForm::loading;
}

QString summaryHead(const DashboardPageSummary &summary, bool phone)
{
    const SectionCounts &counts = summary.counts;
    switch (summaryFormOf(summary)) {
    case SummaryForm::noReadings:
    case SummaryForm::nothingRead:
        // Charts are told where there are no values to tell, as in "No readings · 3 charts".
        if (summary.charts == 0)
            return ss::noReadings;
        return ss::noReadings + ss::separator + ssCount(summary.charts, ss::chart, ss::charts);
    case SummaryForm::allNormal:
        return ss::allNormal + ss::separator + ssCount(counts.readings, ss::reading, ss::readings);
    case SummaryForm::partlyRead:
        return ssCount(counts.readings, ss::reading, ss::readings);
    case SummaryForm::loading: {
        // The total takes in the unavailable panels too: 5 readings, 3 pending and 1 unavailable
        // give "Loading · 5 of 9 readings".
        const int total = counts.readings + summary.pending + summary.unavailable;
        return ss::loading + ss::separator + QString::number(counts.readings) + ss::of
               + ssCount(total, ss::reading, ss::readings);
    }
    case SummaryForm::abnormal:
        break;
    }
    // Two alarms and one warning give "2 alarms · 1 warning: " followed by the worst reading's
    // text.
    return ssJoinNonEmpty({ssAlarmPart(counts), ssWarningPart(counts)}, ss::separator) + ss::headEnd
           + ssWorstText(summary, phone);
}

QString summaryReadingLine(const ReadingState &state)
{
    // A mapped text replaces the whole value, so prefix, suffix and severity word are left out.
    if (state.mapped) {
        const QString text = state.mappedText.value_or(state.text);
        return ssJoinNonEmpty({state.label, text}, QStringLiteral(" "));
    }
    // The prefix is set directly against the value, while the suffix is trimmed because the join
    // adds the space: label "Tank", prefix "~", value "4.2", suffix " bar" and a high reading give
    // "Tank ~4.2 bar HI". Without data the state's own text stands alone, with neither prefix nor
    // suffix.
    const QString value = state.noData ? state.text : state.prefix.value_or(QString()) + state.displayText;
    const QString suffix = state.noData ? QString() : state.suffix.value_or(QString()).trimmed();
    return ssJoinNonEmpty({state.label, value, suffix, severityWordOf(state).value_or(QString())},
                          QStringLiteral(" "));
}

// The first match wins, so the order is a ranking: missing data, then a limit with a direction,
// then the bare family, and staleness last. A stale reading in alarm therefore shows its alarm
// word and not STALE.
std::optional<QString> severityWordOf(const ReadingState &state)
{
    if (state.mapped)
        return std::nullopt;
    if (state.noData)
        return ss::wordNoData;
    // A direction counts only outside the neutral family; a neutral reading marked low gets no LO.
    // The outer flag picks the doubled word.
    const bool raised = state.family != SafetyFamily::neutral;
    if (raised && state.direction == ReadingDirection::low)
        return state.outer ? ss::wordLolo : ss::wordLo;
    if (raised && state.direction == ReadingDirection::high)
        return state.outer ? ss::wordHihi : ss::wordHi;
    if (state.family == SafetyFamily::warning)
        return ss::wordWarn;
    if (state.family == SafetyFamily::alarm)
        return ss::wordAlarm;
    if (state.isStale)
        return ss::wordStale;
    return std::nullopt;
}

QStringList summarySuffixes(const DashboardPageSummary &summary)
{
    const SummaryForm form = summaryFormOf(summary);
    QStringList suffixes;
    if (form == SummaryForm::noReadings)
        return suffixes;
    // The words passed in begin with a space, so they are appended straight to the number, and
    // counts of 0 leave no suffix.
    const auto add = [&suffixes](int count, const QString &word) {
        if (count > 0)
            suffixes.append(QString::number(count) + word);
    };
    // Readings without limits are told only beside a head that reports plain or normal readings;
    // the abnormal and loading forms leave them out.
    if (form == SummaryForm::allNormal || form == SummaryForm::partlyRead)
        add(summary.counts.noLimits, ss::withoutLimits);
    add(summary.counts.stale, ss::stale);
    add(summary.counts.noData, ss::noData);
    add(summary.unavailable, ss::unavailable);
    // The loading head already has the pending readings in its total, so only the abnormal form
    // needs them as a suffix.
    if (form == SummaryForm::abnormal)
        add(summary.pending, ss::loadingSuffix);
    return suffixes;
}

QString summaryLine(const DashboardPageSummary &summary, bool phone, bool suffixes)
{
    QStringList parts{summaryHead(summary, phone)};
    if (suffixes)
        parts.append(summarySuffixes(summary));
    return parts.join(ss::separator);
}

QList<SummaryFitChoice> summaryFitCandidates(bool phone)
{
    // The suffixes are given up before the head is shortened. On a phone the head is short from
    // the start, which leaves two shapes instead of three.
    QList<SummaryFitChoice> candidates{{phone, true}, {phone, false}};
    if (!phone)
        candidates.append({true, false});
    return candidates;
}

const ds::FernloTextStyle &summaryStripTextStyle(const ds::FernloTypography &type)
{
    return type.label;
}

SummaryTextMeasure summaryTextMeasure(const ds::TextEnvironment &environment, const ds::FernloTypography &type)
{
    // The font and the environment are captured by copy, so the returned measure does not refer
    // back to the arguments.
    const QFont font = summaryStripTextStyle(type).font();
    return [environment, font](const QString &text) {
        const auto painter = ds::paintedTextPainter(environment, font, text, 1);
        painter->layout();
        return painter->width();
    };
}

double SummaryStripBody::width(const DashboardPageSummary &summary, SummaryFitChoice choice,
                               const SummaryTextMeasure &measure, double scale)
{
    // The marks are not part of the measured text and are added by hand. Their size scales but the
    // gap of 4 does not, matching gapAfter in spans(): at scale 1.5 a ring adds 16, and both
    // glyphs together add 38. A change to the marks there has to be made here too.
    double marks = 0;
    switch (summaryFormOf(summary)) {
    case SummaryForm::allNormal:
    case SummaryForm::nothingRead:
    case SummaryForm::partlyRead:
        marks = 8 * scale + 4;
        break;
    case SummaryForm::abnormal:
        if (summary.counts.alarm >= 1)
            marks += 10 * scale + 4;
        if (summary.counts.warning > 0)
            marks += 10 * scale + 4;
        break;
    case SummaryForm::loading:
    case SummaryForm::noReadings:
        break;
    }
    return measure(summaryLine(summary, choice.phone, choice.suffixes)) + marks;
}

SummaryFitChoice SummaryStripBody::fit(const DashboardPageSummary &summary, bool phone, double available,
                                       const SummaryTextMeasure &measure, double scale)
{
    const QList<SummaryFitChoice> candidates = summaryFitCandidates(phone);
    // NaN would fail each comparison below and end up with the shortest shape, so it is caught
    // before the loop.
    if (std::isnan(available) || std::isinf(available))
        return candidates.first();
    for (const SummaryFitChoice &candidate : candidates) {
        if (width(summary, candidate, measure, scale) <= available)
            return candidate;
    }
    // Even this shape may be too wide; placeSummarySpans() then cuts it at the end of the line.
    return candidates.last();
}

QList<SummarySpan> SummaryStripBody::spans(const DashboardPageSummary &summary, SummaryFitChoice choice,
                                           const ds::FernloColors &colors)
{
    using Kind = SummarySpan::Kind;
    const QColor secondary = colors.textSecondary;
    const auto text = [](const QString &content, const QColor &color, int weight = 500) {
        return SummarySpan{Kind::text, content, color, weight, 0};
    };
    const QStringList suffixes = choice.suffixes ? summarySuffixes(summary) : QStringList();
    QList<SummarySpan> spans;
    // The calm forms draw the whole line as one text in one colour; the abnormal form goes on
    // below, where its parts get colours of their own.
    switch (summaryFormOf(summary)) {
    case SummaryForm::allNormal:
    case SummaryForm::nothingRead:
    case SummaryForm::partlyRead:
        spans.append(SummarySpan{Kind::ring, {}, secondary, 500, 4});
        spans.append(text(summaryLine(summary, choice.phone, choice.suffixes), secondary));
        return spans;
    case SummaryForm::loading:
    case SummaryForm::noReadings:
        spans.append(text(summaryLine(summary, choice.phone, choice.suffixes), secondary));
        return spans;
    case SummaryForm::abnormal:
        break;
    }
    // From here the line is rebuilt piece by piece. Joined together, the texts must equal what
    // summaryLine() gives for the same choice, since that is the string width() measures.
    const QString alarmPart = ssAlarmPart(summary.counts);
    const QString warningPart = ssWarningPart(summary.counts);
    if (!alarmPart.isEmpty()) {
        spans.append(SummarySpan{Kind::alarmGlyph, {}, {}, 500, 4});
        spans.append(text(alarmPart, colors.criticalText));
    }
    if (!warningPart.isEmpty()) {
        // The separator belongs between the two parts, so a warning without an alarm starts the
        // line with its glyph.
        if (!alarmPart.isEmpty())
            spans.append(text(ss::separator, secondary));
        spans.append(SummarySpan{Kind::warningGlyph, {}, {}, 500, 4});
        spans.append(text(warningPart, colors.warningText));
    }
    spans.append(text(ss::headEnd, secondary));
    spans.append(text(ssWorstText(summary, choice.phone), colors.textPrimary, 600));
    for (const QString &suffix : suffixes)
        spans.append(text(ss::separator + suffix, secondary));
    return spans;
}

QList<SummarySpanPlace> placeSummarySpans(const QList<SummarySpan> &spans, double available,
                                          const std::function<double(const SummarySpan &)> &widthOf)
{
    QList<SummarySpanPlace> places;
    places.reserve(spans.size());
    double x = 0;
    // Set by the first span that crosses or starts beyond the end; all later spans are hidden.
    bool ended = false;
    for (const SummarySpan &span : spans) {
        SummarySpanPlace place;
        place.x = x;
        place.width = widthOf(span);
        if (ended || x >= available) {
            place.visible = false;
            ended = true;
        } else if (x + place.width > available) {
            // With 100 available, a text of 60 and then one of 70, the second is cut to 40 and
            // whatever follows starts at 100 and is hidden. A text ending exactly at the edge is
            // not cut.
            ended = true;
            if (span.kind == SummarySpan::Kind::text) {
                place.width = available - x;
                place.cut = true;
            }
        }
        places.append(place);
        x += place.width + span.gapAfter;
    }
    return places;
}

} // namespace korvo
