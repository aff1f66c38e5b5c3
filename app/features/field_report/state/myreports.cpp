/*
 * Fetches the user's reports and turns them into the state of the list screen.
 * myReportsStateProvider watches the fetched list and the freshness clock and passes both to
 * myReportsState, which builds a row for each report through myReportRow and reportStatusPill.
 * These builders read no providers; the time comes in as an argument.
 */
#include "features/field_report/state/myreports.h"

#include "core/freshness/freshnessclock.h"
#include "design_system/formats/korvoformats.h"
#include "domain/session/actingas.h"
#include "domain/session/effectiveidentity.h"
#include "features/field_report/state/reportoutboxsync.h"

using namespace Qt::StringLiterals;

namespace korvo {

// No retry policy: a failed list stays failed until it is opened again.
const FutureProvider<QList<ReportStatus>> myReportsProvider(
    u"myReportsProvider"_s, [](Ref ref) -> QCoro::Task<QList<ReportStatus>> {
        // Another identity's reports are never shown under this one.
        (void)ref.watch(effectiveIdentityProvider);
        (void)ref.watch(identityGenerationProvider);
        // The dependencies are all registered before the await, so they are in place while the
        // request is still running.
        const std::shared_ptr<TolvanReportClient> client = ref.watch(tolvanReportClientProvider);
        co_return co_await client->listMine();
    });

std::optional<ReportPill> reportStatusPill(const ReportStatus &report)
{
    if (!report.statusName)
        return std::nullopt;
    ReportPill pill{*report.statusName, ReportPillColor::secondary};
    // A missing group becomes an empty string, which matches no branch below and keeps the
    // secondary colour, as an unknown group does.
    const QString category = report.statusCategory.value_or(QString());
    if (category == u"done"_s)
        pill.color = ReportPillColor::brand;
    else if (category == u"in_progress"_s)
        pill.color = ReportPillColor::accent;
    else if (category == u"cancelled"_s)
        pill.color = ReportPillColor::muted;
    return pill;
}

MyReportRow myReportRow(const ReportStatus &report, const QDateTime &now)
{
    MyReportRow row;
    row.reportId = report.reportId;
    row.category = label(report.category);
    row.message = report.message;
    const QString age = ds::KorvoFormats::relativeAgo(ds::KorvoFormats::between(report.createdAt, now));
    // An empty humanId counts as missing; otherwise the line would begin with a bare separator.
    row.detail = report.humanId && !report.humanId->isEmpty() ? *report.humanId + ds::KorvoFormats::separator() + age : age;
    row.pill = reportStatusPill(report);
    return row;
}

MyReportsState myReportsState(const AsyncValue<QList<ReportStatus>> &reports, const QDateTime &now)
{
    // A reload follows a change of identity: the list it replaces belongs to
    // someone else, so it shows as loading, never beside the new answer.
    MyReportsState state;
    if (reports.isLoading())
        return state;
    if (reports.hasError()) {
        state.rows = AsyncValue<QList<MyReportRow>>::error(reports.error(), reports.stackTrace());
        return state;
    }
    // Reached only when neither loading nor failed. A missing value ends as an empty list, not as
    // an error.
    QList<MyReportRow> rows;
    if (const QList<ReportStatus> *list = reports.valueOrNull()) {
        rows.reserve(list->size());
        for (const ReportStatus &report : *list)
            rows.append(myReportRow(report, now));
    }
    state.rows = AsyncValue<QList<MyReportRow>>::data(std::move(rows));
    return state;
}

const Provider<MyReportsState> myReportsStateProvider(u"myReportsStateProvider"_s, [](Ref &ref) {
    const AsyncValue<QList<ReportStatus>> reports = ref.watch(myReportsProvider);
    // A change of the clock's provider ages the rows again without a new fetch, because the list
    // does not depend on it.
    const QDateTime now = ref.watch(freshnessClockProvider)();
    return myReportsState(reports, now);
});

} // namespace korvo
