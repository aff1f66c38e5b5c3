/*
 * Fetches data for a single panel outside its normal load, by re-running the consolidated query it
 * is bound to over other windows. The three fetches share one path: korvoPanQueryOf finds the
 * query, korvoPanRequest sends it as a single target, and sliceForPanel cuts the answer down to
 * the panel's columns. They differ in the window and in how they treat a panel without a usable
 * query: no chunk, an empty list, or a StateError for the floor. Their parameters are taken by
 * value because a coroutine keeps using them after it has been suspended.
 */
#include "data/sitedata/pipeline/korvopan.h"

#include "data/sitedata/pipeline/korvoquerydata.h"
#include "core/errors/stateerror.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace korvo {

using namespace Qt::StringLiterals;

namespace {

// 7 * 24 * 3600 * 1000 ms.
constexpr qint64 korvoPanWeekMs = 604'800'000;
constexpr qint64 korvoPanFloorSpanMs = 315'360'000'000; // 3650 days
// Slightly below the largest qint64, about 9.22e18, so that rounding a time and adding a week
// cannot overflow.
constexpr double korvoPanLatestTime = 9.0e18;

// The panel's binding and the windowed query it names, when it has both.
struct KorvoPanQuery {
    KorvoBinding binding;
    KorvoQuery query;
};

// The two reasons are kept apart for fetchKorvoFloorMs, which reports them with different
// messages; the other fetches treat them alike.
enum class KorvoPanMiss { offPath, noWindowedQuery };

std::variant<KorvoPanQuery, KorvoPanMiss> korvoPanQueryOf(const Dashboard &dashboard, const Panel &panel)
{
    if (!panel.korvo || !dashboard.korvo)
        return KorvoPanMiss::offPath;
    // The first query with the bound id decides. If it is not windowed the search ends there, and
    // an id that matches nothing gives the same miss.
    for (const KorvoQuery &query : dashboard.korvo->queries) {
        if (query.id == panel.korvo->query) {
            if (!isWindowedKorvoQuery(query))
                return KorvoPanMiss::noWindowedQuery;
            return KorvoPanQuery{*panel.korvo, query};
        }
    }
    return KorvoPanMiss::noWindowedQuery;
}

Future<QueryResult> korvoPanRequest(DataSourceProvider &source, const DataSourceRef &datasource,
                                    const TemplateValues &values, const KorvoPanQuery &what, const TimeRange &window,
                                    const Dashboard &dashboard)
{
    const QList<Target> targets{Target{what.query.id, what.query.sql, std::nullopt, what.query.format}};
    return source.query(datasource, values, targets, window, dashboard.templating);
}

} // namespace

bool isPannableKorvoQuery(const KorvoQuery &query)
{
    // Works on the SQL as text, so a keyword inside a comment or string literal also rules the
    // query out. "sum(x) over (order by t)" matches, while "overlay(" does not, because a
    // parenthesis must follow OVER.
    static const QRegularExpression unstitchable(
        uR"(\bOVER\s*\(|\bLAG\s*\(|\bLEAD\s*\(|\bRECURSIVE\b|\bROWS\s+BETWEEN\b|\bRANGE\s+BETWEEN\b|\bGROUPS\s+BETWEEN\b)"_s,
        QRegularExpression::CaseInsensitiveOption);
    return isWindowedKorvoQuery(query) && !unstitchable.match(query.sql).hasMatch();
}

QCoro::Task<std::optional<KorvoPanChunk>> fetchKorvoPanChunk(Dashboard dashboard, DataSourceRef datasource,
                                                             qint64 startMs, qint64 endMs, qint64 intervalMs,
                                                             Panel panel, std::shared_ptr<DataSourceProvider> source,
                                                             TemplateValues values)
{
    const auto found = korvoPanQueryOf(dashboard, panel);
    if (!std::holds_alternative<KorvoPanQuery>(found))
        co_return std::nullopt;
    const KorvoPanQuery what = std::get<KorvoPanQuery>(found);
    const TimeRange window{QDateTime::fromMSecsSinceEpoch(startMs), QDateTime::fromMSecsSinceEpoch(endMs),
                           intervalMs};
    const Future<QueryResult> request = korvoPanRequest(*source, datasource, values, what, window, dashboard);
    const QueryResult answer = co_await request;
    // The slice may be empty. That still returns a chunk, without frames, which callers can tell
    // from the nullopt given when there is no usable query.
    KorvoPanChunk chunk{sliceForPanel(answer.frames, what.binding)};
    co_return chunk;
}

QCoro::Task<qint64> fetchKorvoFloorMs(Dashboard dashboard, DataSourceRef datasource, QDateTime end, Panel panel,
                                      std::shared_ptr<DataSourceProvider> source, TemplateValues values)
{
    const auto found = korvoPanQueryOf(dashboard, panel);
    if (const auto *miss = std::get_if<KorvoPanMiss>(&found)) {
        if (*miss == KorvoPanMiss::offPath)
            throw StateError(u"panel is not on the consolidated path"_s);
        throw StateError(u"panel has no windowed query"_s);
    }
    const KorvoPanQuery what = std::get<KorvoPanQuery>(found);
    // Weekly buckets keep the answer small: 3650 days make about 521 of them.
    const TimeRange window{end.addMSecs(-korvoPanFloorSpanMs), end, korvoPanWeekMs};
    const Future<QueryResult> request = korvoPanRequest(*source, datasource, values, what, window, dashboard);
    const QueryResult answer = co_await request;

    // Infinity stands for "no time seen yet". If no time field holds a usable value it is still
    // there after the loops, and the finite check below turns it into the error.
    double smallest = std::numeric_limits<double>::infinity();
    for (const DataFrame &frame : sliceForPanel(answer.frames, what.binding)) {
        for (const Field &field : frame.fields()) {
            if (field.type() != FieldType::time)
                continue;
            for (qsizetype row = 0; row < field.values().size(); ++row) {
                const double value = field.values().number(row);
                if (!std::isnan(value) && value < smallest)
                    smallest = value;
            }
        }
    }
    // A time past what 64-bit milliseconds hold, a week added, is no date.
    if (!std::isfinite(smallest) || std::abs(smallest) > korvoPanLatestTime)
        throw StateError(u"no history found for this panel"_s);
    // For example, an earliest time of 1,700,000,000,000 gives 1,700,604,800,000.
    co_return static_cast<qint64>(std::llround(smallest)) + korvoPanWeekMs;
}

QCoro::Task<QList<KorvoHistoryTrack>> fetchKorvoHistory(Dashboard dashboard, DataSourceRef datasource, Panel panel,
                                                        TimeRange window, std::shared_ptr<DataSourceProvider> source,
                                                        TemplateValues values)
{
    const auto found = korvoPanQueryOf(dashboard, panel);
    if (!std::holds_alternative<KorvoPanQuery>(found))
        co_return QList<KorvoHistoryTrack>{};
    const KorvoPanQuery what = std::get<KorvoPanQuery>(found);
    const QList<KorvoHistoryShift> shifts = korvoHistoryShifts(window);

    // All three go out in the same turn, so the data source batches them.
    QList<Future<QueryResult>> requests;
    for (const KorvoHistoryShift &shift : shifts) {
        // Both ends move by the same amount, so the overlay window is as long as the original. No
        // interval is set here, unlike in the other two fetches.
        const TimeRange shifted{window.from.addMSecs(-shift.shift.count()), window.to.addMSecs(-shift.shift.count()),
                                std::nullopt};
        requests.append(korvoPanRequest(*source, datasource, values, what, shifted, dashboard));
    }
    QList<QueryResult> answers;
    std::exception_ptr failure;
    // Every request is awaited even after one has failed, and the first failure is kept for
    // rethrowing. This must happen before the next loop: a failed request adds no answer, so
    // answers[i] would no longer belong to shifts[i].
    for (const Future<QueryResult> &request : requests) {
        try {
            answers.append(co_await request);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);

    QList<KorvoHistoryTrack> tracks;
    for (qsizetype i = 0; i < shifts.size(); ++i) {
        QList<DataFrame> frames = sliceForPanel(answers[i].frames, what.binding);
        if (frames.isEmpty())
            continue;
        tracks.append(KorvoHistoryTrack{shifts[i].label, shifts[i].shift, std::move(frames)});
    }
    co_return tracks;
}

QList<KorvoHistoryShift> korvoHistoryShifts(const TimeRange &window)
{
    using std::chrono::milliseconds;
    // The month shifts are measured at the window's start and then applied to both ends. A UTC
    // window starting on 31 August 2024 gives a "6mo" shift back to 29 February, which is 184 days
    // or 15,897,600,000 ms.
    return {
        KorvoHistoryShift{u"30d"_s, milliseconds(2'592'000'000)},
        KorvoHistoryShift{u"6mo"_s, milliseconds(minusMonths(window.from, 6).msecsTo(window.from))},
        KorvoHistoryShift{u"1y"_s, milliseconds(minusMonths(window.from, 12).msecsTo(window.from))},
    };
}

QDateTime minusMonths(const QDateTime &t, int months)
{
    const QDate date = t.date();
    // Counts months from year 0, with January as 0. For 31 August 2024 and 6 months: 2024 * 12 + 8
    // - 1 - 6 = 24289, which is year 2024 and month 2, and the day is capped from 31 to 29.
    const int index = date.year() * 12 + date.month() - 1 - months;
    // Integer division rounds toward zero, so negative counts need this form to round down: -1
    // gives year -1 and month 12, not year 0 and month 0.
    const int year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    const int month = index - year * 12 + 1;
    const int day = std::min(date.day(), QDate(year, month, 1).daysInMonth());
    QDateTime result = t;
    result.setDate(QDate(year, month, day));
    return result;
}

} // namespace korvo
