/*
 * Makes up the answers to dashboard data queries without a database. A batch request is checked
 * and turned into queries, each query's SQL is matched against a few patterns to choose the shape
 * of the answer, and the values are computed from site, tag and time. No state is kept between
 * calls apart from constant tables and compiled patterns, so the same question gets the same
 * numbers and overlapping windows agree wherever their row times coincide. Each answer holds a
 * list of fields and a parallel list of columns, which must be filled in the same order.
 */
#include "simulatedplant.h"

#include "demosite.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace korvo::dev {
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 minuteMs = 60'000;
constexpr qint64 hourMs = 60 * minuteMs;
constexpr int maxPointsCap = 10'000;
// A week: the app asks for the earliest data in weekly buckets.
constexpr qint64 maxIntervalMs = 7 * 24 * hourMs;

// One SplitMix64 step. Unsigned arithmetic wraps by definition, and each stage can be inverted, so
// different inputs never give the same output.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// FNV-1a: stable across runs, unlike qHash's per-process seed.
std::uint64_t seedOf(const QString &slug, const QString &tag)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char byte : (slug + u'/' + tag).toUtf8()) {
        // The cast matters where char is signed: a byte above 127 would otherwise be sign-extended
        // and flip the upper bits of the hash too.
        h ^= static_cast<unsigned char>(byte);
        h *= 0x100000001b3ULL;
    }
    // The extra mixing spreads the differences between similar tag names over all 64 bits.
    return mix(h);
}

// A number in [0, 1) from a seed and a step.
double unit(std::uint64_t seed, std::int64_t step)
{
    // The step is mixed before the XOR so that neighbouring steps give unrelated numbers. Dropping
    // 11 bits leaves 53, which a double holds exactly, so the result cannot round up to 1.
    return static_cast<double>(mix(seed ^ mix(static_cast<std::uint64_t>(step))) >> 11) * 0x1.0p-53;
}

// How one kind of tag behaves. Swing scales the slow movement around the base, or above it for a
// ramp; noise is the largest random offset to either side; decimals is the rounding of the result.
struct Profile {
    QLatin1StringView kind;
    double base;
    double swing;
    double noise;
    int decimals;
    bool ramp;  // climbs over its period, then falls back (filter head loss, run time)
};

constexpr Profile profiles[] = {
    {"flow"_L1, 420, 70, 6, 1, false},
    {"level"_L1, 62, 14, 0.6, 1, false},
    {"pressure"_L1, 5.1, 0.5, 0.05, 2, false},
    {"dp"_L1, 0.12, 0.24, 0.005, 3, true},
    {"runtime"_L1, 0, 54, 0, 1, true},
    {"turbidity"_L1, 0.17, 0.06, 0.015, 3, false},
    {"chlorine"_L1, 0.82, 0.16, 0.02, 2, false},
    {"ph"_L1, 7.35, 0.15, 0.02, 2, false},
    {"speed"_L1, 78, 9, 1.2, 1, false},
    {"rate"_L1, 7.4, 1.3, 0.15, 2, false},
    {"power"_L1, 310, 45, 7, 0, false},
    {"backwash_volume"_L1, 92, 24, 0, 0, false},
};
constexpr Profile otherProfile{"other"_L1, 50, 10, 0.8, 2, false};

const Profile &profileOf(const QString &tag)
{
    // Without a dot lastIndexOf gives -1, so the view starts at 0 and the whole tag is taken as
    // its kind.
    const QStringView last = QStringView(tag).mid(tag.lastIndexOf(u'.') + 1);
    for (const Profile &profile : profiles) {
        if (last == profile.kind)
            return profile;
    }
    return otherProfile;
}

bool isStateTag(const QString &tag)
{
    // Tests the end of the whole tag, not its last segment, so a name ending in "runstate" counts
    // as well.
    return tag.endsWith(u"state"_s);
}

// Picks a code with fixed odds: 70% running, 18% standby, 9% stopped and 3% fault. A draw of 0.90,
// for example, passes the first two limits and gives 0.
double stateCode(std::uint64_t seed, qint64 epochMs)
{
    // Integer division gives every time within the same 20 minutes the same step, hence the same
    // draw.
    const double draw = unit(seed, epochMs / (20 * minuteMs));
    if (draw < 0.70)
        return 1;
    if (draw < 0.88)
        return 2;
    return draw < 0.97 ? 0 : 3;
}

// Rounds to the given number of decimals: 7.346 with 2 becomes 734.6, then 735, then 7.35.
double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// The name must start with a letter and hold at least one dot, so 'filter.f1.dp' matches while a
// plain 'table' does not. The capture leaves out the quotes.
const QRegularExpression &tagLiteral()
{
    static const QRegularExpression re(u"'([A-Za-z][A-Za-z0-9_]*(?:\\.[A-Za-z0-9_]+)+)'"_s);
    return re;
}

bool windowed(const QString &sql)
{
    // Only the start of the macro name is matched, so "time" covers $__timeFilter and $__timeGroup
    // alike.
    static const QRegularExpression re(u"\\$__(time|unixEpoch|interval|timeGroup)"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

bool groupedByTag(const QString &sql)
{
    // The spaces may be line breaks, and the closing word boundary keeps "group by tags" from
    // matching.
    static const QRegularExpression re(u"\\bgroup\\s+by\\s+tag\\b"_s, QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

bool withMinMax(const QString &sql)
{
    // Both texts must appear without inner spaces; "min( value )" is not recognised.
    return sql.contains(u"min(value)"_s, Qt::CaseInsensitive) && sql.contains(u"max(value)"_s, Qt::CaseInsensitive);
}

// Describes one column. Every type but "time" is marked nullable.
QJsonObject fieldSchema(const QString &name, const QString &type)
{
    static const QHash<QString, QString> frameTypes{
        {u"time"_s, u"time.Time"_s}, {u"number"_s, u"float64"_s}, {u"string"_s, u"string"_s}};
    return {{u"name"_s, name},
            {u"type"_s, type},
            {u"typeInfo"_s, QJsonObject{{u"frame"_s, frameTypes.value(type)}, {u"nullable"_s, type != u"time"_s}}}};
}

// The column at each index belongs to the field at the same index; nothing here checks that the
// two lists are equally long.
QJsonObject frame(const QString &refId, const QJsonArray &fields, const QJsonArray &columns)
{
    return {{u"schema"_s, QJsonObject{{u"refId"_s, refId}, {u"fields"_s, fields}}},
            {u"data"_s, QJsonObject{{u"values"_s, columns}}}};
}

// The row times of a windowed answer: none before the site's history starts.
QList<qint64> rowTimes(const QString &slug, const SimulatedQuery &query, const QueryWindow &window)
{
    const qint64 span = window.toMs - window.fromMs;
    const int maxPoints = query.maxDataPoints;
    qint64 step = std::max<qint64>(query.intervalMs, 1);
    // span / step + 1 is the number of rows the window would need. If that is too many, the step
    // is widened by a division that rounds up: a span of 10000 ms with 5 points gives (10000 + 3)
    // / 4 = 2500, so the rows fall at 0, 2500, 5000, 7500 and 10000.
    if (maxPoints > 1 && span / step + 1 > maxPoints)
        step = (span + maxPoints - 2) / (maxPoints - 1);
    QList<qint64> times;
    const qint64 start = historyStartMs(slug);
    // A single point or an empty window gives one row at the end of the window, provided the
    // history has started by then.
    if (maxPoints <= 1 || span == 0) {
        if (window.toMs >= start)
            times.append(window.toMs);
        return times;
    }
    const qint64 from = std::max(window.fromMs, start);
    // Rounds up to a multiple of the step counted from the epoch: with a step of 100, 1050 becomes
    // 1100 and 1000 stays. Windows with the same step therefore share their row times. If the
    // window ends before the history starts, the loop below adds nothing.
    qint64 first = from / step * step;
    if (first < from)
        first += step;
    for (qint64 t = first; t <= window.toMs && times.size() < maxPoints; t += step)
        times.append(t);
    return times;
}

// Tries the shapes in order: variable choices, no tags, the long form, and finally the wide form
// with one column per tag.
QJsonObject answerQuery(const QString &slug, const SimulatedQuery &query, const QueryWindow &window)
{
    // A dashboard variable's query: one column of names.
    if (const std::optional<QStringList> choices = demoVariableChoices(query.rawSql)) {
        const QJsonArray fields{fieldSchema(u"name"_s, u"string"_s)};
        const QJsonArray columns{QJsonValue(QJsonArray::fromStringList(*choices))};
        return {{u"status"_s, 200}, {u"frames"_s, QJsonArray{frame(query.refId, fields, columns)}}};
    }
    // SQL without a recognisable tag is no error; it gets status 200 and an empty frame list.
    const QStringList tags = tagsInSql(query.rawSql);
    if (tags.isEmpty())
        return {{u"status"_s, 200}, {u"frames"_s, QJsonArray()}};

    if (!windowed(query.rawSql) && groupedByTag(query.rawSql)) {
        QJsonArray names, values, times;
        for (const QString &tag : tags) {
            names.append(tag);
            values.append(simulatedValue(slug, tag, window.toMs));
            times.append(window.toMs);
        }
        const QJsonArray fields{fieldSchema(u"tag"_s, u"string"_s), fieldSchema(u"value"_s, u"number"_s),
                                fieldSchema(u"time"_s, u"time"_s)};
        return {{u"status"_s, 200}, {u"frames"_s, QJsonArray{frame(query.refId, fields, {names, values, times})}}};
    }

    // Min and max columns need a windowed query; otherwise there is a single row at the window's
    // end and the two functions are ignored.
    const QList<qint64> times = windowed(query.rawSql) ? rowTimes(slug, query, window) : QList<qint64>{window.toMs};
    const bool minMax = windowed(query.rawSql) && withMinMax(query.rawSql);
    QJsonArray fields{fieldSchema(u"time"_s, u"time"_s)};
    QJsonArray columns;
    QJsonArray timeColumn;
    for (const qint64 t : times)
        timeColumn.append(t);
    columns.append(timeColumn);
    for (const QString &tag : tags) {
        const Profile &profile = profileOf(tag);
        // Half the width of the min-max band, fixed for each kind of tag: for flow it is 6 * 2 +
        // 70 * 0.04 = 14.8 to either side.
        const double spread = profile.noise * 2 + profile.swing * 0.04;
        QJsonArray value, low, high;
        for (const qint64 t : times) {
            const double v = simulatedValue(slug, tag, t);
            value.append(v);
            if (minMax) {
                low.append(rounded(v - spread, profile.decimals));
                high.append(rounded(v + spread, profile.decimals));
            }
        }
        // Fields and columns are appended in step, with time first and then each tag followed by
        // its min and max, so that their indexes keep matching.
        fields.append(fieldSchema(tag, u"number"_s));
        columns.append(value);
        if (minMax) {
            fields.append(fieldSchema(tag + u" min"_s, u"number"_s));
            columns.append(low);
            fields.append(fieldSchema(tag + u" max"_s, u"number"_s));
            columns.append(high);
        }
    }
    return {{u"status"_s, 200}, {u"frames"_s, QJsonArray{frame(query.refId, fields, columns)}}};
}

// Epoch milliseconds from a decimal string or a JSON number, from 1970 to
// the year 5000 (so that stepping through a window cannot overflow).
std::optional<qint64> epochMs(const QJsonValue &value)
{
    constexpr double latest = 95'617'584'000'000.0;
    double ms = 0;
    if (value.isDouble()) {
        ms = value.toDouble();
    } else {
        bool ok = false;
        // A value that is neither number nor string reads as empty text here, which fails to parse
        // and is refused.
        ms = static_cast<double>(value.toString().toLongLong(&ok));
        if (!ok)
            return std::nullopt;
    }
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well.
    if (!(ms >= 0 && ms <= latest))
        return std::nullopt;
    return static_cast<qint64>(ms);
}

// A JSON number as a whole number in [low, high]; `fallback` when it is none.
qint64 boundedNumber(const QJsonValue &value, double fallback, double low, double high)
{
    const double number = value.isDouble() && std::isfinite(value.toDouble()) ? value.toDouble() : fallback;
    // Clamps before cutting off the fraction, so the conversion stays in range: with limits 1 and
    // 10000, 50000 becomes 10000, 0 becomes 1 and 2.7 becomes 2.
    return static_cast<qint64>(std::clamp(number, low, high));
}

// The refusal is a value with its own status, so the other requests of a batch can still be
// answered.
QJsonObject refused(const QString &why)
{
    return {{u"status"_s, 400}, {u"error"_s, u"invalid query request: "_s + why}};
}

// The proxy's key of a request's result: the site and what is asked, not the window.
QString cacheKeyOf(const QString &slug, const QList<SimulatedQuery> &queries)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(slug.toUtf8());
    for (const SimulatedQuery &query : queries) {
        for (const QString &part : {query.refId, query.rawSql, query.format}) {
            // The separator marks where one part ends, so "ab" followed by "c" does not hash like
            // "a" followed by "bc".
            hash.addData(QByteArrayView("\x1f"));
            hash.addData(part.toUtf8());
        }
    }
    return slug + u':' + QString::fromLatin1(hash.result().toHex().left(24));
}

} // namespace

qint64 historyStartMs(const QString &slug)
{
    // When each plant's historian went into service (UTC midnight).
    if (slug == u"south-works"_s)
        return 1'662'336'000'000; // 2022-09-05
    // Every other slug gets this date, including one that is no known site.
    return 1'614'556'800'000;     // 2021-03-01
}

QStringList tagsInSql(const QString &sql)
{
    QStringList tags;
    for (const QRegularExpressionMatch &match : tagLiteral().globalMatch(sql)) {
        // Keeps the first occurrence of each tag in the order of the SQL; this order becomes the
        // order of the columns or rows.
        if (!tags.contains(match.captured(1)))
            tags.append(match.captured(1));
    }
    return tags;
}

double simulatedValue(const QString &slug, const QString &tag, qint64 epochMs)
{
    const std::uint64_t seed = seedOf(slug, tag);
    if (isStateTag(tag))
        return stateCode(seed, epochMs);
    const Profile &profile = profileOf(tag);
    const double hours = static_cast<double>(epochMs) / static_cast<double>(hourMs);
    // The negative steps give each tag a fixed period of 3 to 9 hours and a fixed phase. The noise
    // below uses steps from 0 up for times since 1970, so it does not reuse these draws.
    const double period = 3.0 + 6.0 * unit(seed, -1);  // hours
    const double phase = unit(seed, -2);
    double value = 0;
    if (profile.ramp) {
        // Only the fraction of the cycle counts, which makes the sawtooth over 18 to 54 hours. A
        // dp tag at cycle 2.25 has 0.12 + 0.24 * 0.25 = 0.18 before noise.
        const double cycle = hours / (period * 6) + phase;
        value = profile.base + profile.swing * (cycle - std::floor(cycle));
    } else {
        const double wave = std::sin(2 * std::numbers::pi * (hours / period + phase));
        // A slower wave of 120 hours. Together the two can reach 1.1 times the swing, so flow
        // stays within 420 ± 77 before noise.
        const double drift = std::sin(2 * std::numbers::pi * (hours / 120.0 + phase * 3));
        value = profile.base + profile.swing * (0.8 * wave + 0.3 * drift);
    }
    // Maps [0, 1) to [-1, 1) and draws once per second, so times within the same second share
    // their noise.
    value += profile.noise * (2 * unit(seed, epochMs / 1000) - 1);
    return rounded(std::max(0.0, value), profile.decimals);
}

QJsonObject simulatedAnswer(const QString &slug, const QList<SimulatedQuery> &queries, const QueryWindow &window)
{
    QJsonObject results;
    // Results are keyed by refId, so when two queries share one, the later answer replaces the
    // earlier.
    for (const SimulatedQuery &query : queries)
        results.insert(query.refId, answerQuery(slug, query, window));
    return {{u"results"_s, results}};
}

QJsonObject answerBatchRequest(const QString &slug, const QJsonValue &request)
{
    if (!request.isObject())
        return refused(u"not an object"_s);
    const QJsonObject body = request.toObject();
    const std::optional<qint64> from = epochMs(body.value(u"from"_s));
    const std::optional<qint64> to = epochMs(body.value(u"to"_s));
    // Equal ends pass and make a window of a single instant.
    if (!from || !to || *to < *from)
        return refused(u"\"from\" and \"to\" must be epoch milliseconds, from before to"_s);
    if (!body.value(u"queries"_s).isArray())
        return refused(u"\"queries\" must be a list"_s);

    const QueryWindow window{*from, *to};
    QList<SimulatedQuery> queries;
    for (const QJsonValue &item : body.value(u"queries"_s).toArray()) {
        const QJsonObject query = item.toObject();
        // An item that is not an object becomes an empty one and fails here. One bad query refuses
        // the whole request, not just itself.
        if (!query.value(u"refId"_s).isString() || !query.value(u"rawSql"_s).isString())
            return refused(u"each query needs \"refId\" and \"rawSql\" texts"_s);
        // Without an interval the window is cut into 1000 steps, but never finer than 1 ms: a day
        // of 86,400,000 ms gives 86,400 ms.
        const double defaultInterval = std::max(1.0, double(*to - *from) / 1000);
        queries.append({
            .refId = query.value(u"refId"_s).toString(),
            .rawSql = query.value(u"rawSql"_s).toString(),
            .format = query.value(u"format"_s).toString(u"table"_s),
            .intervalMs = boundedNumber(query.value(u"intervalMs"_s), defaultInterval, 1, maxIntervalMs),
            .maxDataPoints = static_cast<int>(boundedNumber(query.value(u"maxDataPoints"_s), 1000, 1, maxPointsCap)),
        });
    }
    return {{u"status"_s, 200},
            {u"response"_s, simulatedAnswer(slug, queries, window)},
            {u"cacheKey"_s, cacheKeyOf(slug, queries)}};
}

} // namespace korvo::dev
