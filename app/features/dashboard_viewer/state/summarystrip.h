#pragma once
// The summary strip's texts and fitting: which form the page summary takes,
// the words of its line, the line's shorter forms and the spans it is drawn
// with. Pure, apart from the text measure the width takes.

#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlotypography.h"
#include "dashboard_state/dashboardsummary.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace korvo {

// nothingRead: nothing pending and every reading failed or came without
// data; never normal. partlyRead: nothing pending, nothing abnormal, but
// some panels are unavailable (failed, or not readable at all): the
// readings are told beside the unavailable count, never as "All normal".
enum class SummaryForm { abnormal, loading, allNormal, noReadings, nothingRead, partlyRead };

[[nodiscard]] SummaryForm summaryFormOf(const DashboardPageSummary &summary);
// With `phone` an abnormal head names only the worst reading's label.
[[nodiscard]] QString summaryHead(const DashboardPageSummary &summary, bool phone = false);
[[nodiscard]] QString summaryReadingLine(const ReadingState &state);
[[nodiscard]] std::optional<QString> severityWordOf(const ReadingState &state);
[[nodiscard]] QStringList summarySuffixes(const DashboardPageSummary &summary);
[[nodiscard]] QString summaryLine(const DashboardPageSummary &summary, bool phone, bool suffixes);

// One shape of the line: the short head, and whether the suffixes show.
struct SummaryFitChoice {
    bool phone = false;
    bool suffixes = true;

    friend bool operator==(const SummaryFitChoice &, const SummaryFitChoice &) = default;
};

// The shapes to try, longest first.
[[nodiscard]] QList<SummaryFitChoice> summaryFitCandidates(bool phone);

// Measures a plain text on one line in the strip's text style.
using SummaryTextMeasure = std::function<double(const QString &text)>;
// The strip's text style: the 14 px weight-500 style of the type scale.
[[nodiscard]] const ds::FernloTextStyle &summaryStripTextStyle(const ds::FernloTypography &type);
// A measure with the painted-text model in that style.
[[nodiscard]] SummaryTextMeasure summaryTextMeasure(const ds::TextEnvironment &environment,
                                                    const ds::FernloTypography &type);

// One span of the drawn line.
struct SummarySpan {
    enum class Kind { text, ring, alarmGlyph, warningGlyph };
    Kind kind = Kind::text;
    QString text;       // text spans only
    QColor color;       // text and ring
    int weight = 500;   // text spans only
    double gapAfter = 0;

    friend bool operator==(const SummarySpan &, const SummarySpan &) = default;
};

// The strip's fitting and drawing rules.
struct SummaryStripBody {
    // The candidate's line width with its marks (ring or glyphs and their gaps).
    [[nodiscard]] static double width(const DashboardPageSummary &summary, SummaryFitChoice choice,
                                      const SummaryTextMeasure &measure, double scale);
    // The first candidate that fits `available`; the first for an unbounded
    // or NaN width, the last when none fits.
    [[nodiscard]] static SummaryFitChoice fit(const DashboardPageSummary &summary, bool phone, double available,
                                              const SummaryTextMeasure &measure, double scale);
    // The line of a chosen candidate as spans.
    [[nodiscard]] static QList<SummarySpan> spans(const DashboardPageSummary &summary, SummaryFitChoice choice,
                                                  const ds::FernloColors &colors);
};

// Where each span goes on one line of `available` width (`widthOf` gives a
// span's own width, gaps excluded): the text that crosses the end is cut
// (drawn with an ellipsis) and what starts beyond the end is hidden; a mark
// crossing the end keeps its size and is clipped by the line.
struct SummarySpanPlace {
    double x = 0;
    double width = 0;
    bool visible = true;
    bool cut = false;

    friend bool operator==(const SummarySpanPlace &, const SummarySpanPlace &) = default;
};
[[nodiscard]] QList<SummarySpanPlace> placeSummarySpans(const QList<SummarySpan> &spans, double available,
                                                        const std::function<double(const SummarySpan &)> &widthOf);

} // namespace korvo
