#pragma once
// Data-query answers of the demo sites, made up from simulated process values.
//
// What a query answers is read off its SQL, the way the demo dashboards write it:
// - Tags: every single-quoted literal that looks like a dotted tag name
//   ('filter.f1.dp'); each becomes one column named after the tag. A literal
//   still holding a "$" (a variable nobody expanded) names no tag.
// - Windowed: SQL with a time macro ($__timeFilter, $__timeGroup, $__interval,
//   ...) answers a time column stepping by intervalMs (at most a week) over
//   [from, to], aligned to the step and never more than maxDataPoints rows,
//   and no rows before the site's history starts (historyStartMs); so the
//   app's chunk, floor and history fetches, which are windowed queries over
//   older windows, find data back to that start. Other SQL answers one row
//   of the latest values at `to`.
// - "GROUP BY tag" on un-windowed SQL answers the long form: one row per tag
//   with the columns tag, value and time.
// - "min(value)" and "max(value)" together add the columns "<tag> min" and
//   "<tag> max" beside each tag of a windowed answer.
// Values are deterministic per site, tag and time: a daily-ish wave, a slow
// drift and noise, all seeded by the tag's name; the kind of tag (its last
// segment: flow, level, pressure, dp, state, ...) sets the range. Tags ending in
// "state" give the state codes 0 (stopped), 1 (running), 2 (standby) and
// 3 (fault), held for 20-minute stretches.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo::dev {

// One query of a batch request, as the app sends it.
struct SimulatedQuery {
    QString refId;
    QString rawSql;
    QString format = QStringLiteral("table");
    qint64 intervalMs = 1;
    int maxDataPoints = 1000;
};

struct QueryWindow {
    qint64 fromMs = 0;
    qint64 toMs = 0;
};

// When the site's recorded history starts, in ms since the epoch: north
// basin on 2021-03-01, south works on 2022-09-05 (UTC).
[[nodiscard]] qint64 historyStartMs(const QString &slug);
[[nodiscard]] QStringList tagsInSql(const QString &sql);
[[nodiscard]] double simulatedValue(const QString &slug, const QString &tag, qint64 epochMs);

// The data-query answer {"results": {<refId>: {"status", "frames"}}} of one
// request's queries.
[[nodiscard]] QJsonObject simulatedAnswer(const QString &slug, const QList<SimulatedQuery> &queries,
                                          const QueryWindow &window);

// One element of a batch answer for one request object of the batch:
// {"status", "response", "cacheKey"}, or status 400 and an "error" text when
// the request is malformed.
[[nodiscard]] QJsonObject answerBatchRequest(const QString &slug, const QJsonValue &request);

} // namespace korvo::dev
