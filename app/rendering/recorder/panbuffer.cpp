/*
 * Holds fetched chunks of timed frames and joins them into one set of frames for a window. adopt()
 * trims a fetch to its chunk's own span, so rows from the pad do not appear twice, and books its
 * bytes and span; framesFor() groups the pieces by frame key and appends them in time order. One
 * coverage records chunk spans only and shows where seed rows may fill in; the other also counts
 * the seed's span. evictOverCap() undoes what adopt() booked.
 */
#include "rendering/recorder/panbuffer.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// 2^63: doubles at or beyond it do not fit an int64.
constexpr double bufferInt64Bound = 9223372036854775808.0;

void bufferAppendCell(FieldValues &out, const FieldValues &in, qsizetype row)
{
    switch (in.kind(row)) {
    case CellKind::number:
        out.appendNumber(in.number(row));
        break;
    case CellKind::string:
        out.appendString(in.string(row));
        break;
    case CellKind::boolean:
        out.appendBoolean(in.boolean(row));
        break;
    case CellKind::other:
        out.appendOther(in.otherJson(row));
        break;
    case CellKind::null:
        out.appendNull();
        break;
    }
}

// The frame with only the given rows of every field, in their order.
DataFrame bufferKeepRows(const DataFrame &frame, const std::vector<qsizetype> &rows)
{
    QList<Field> fields;
    fields.reserve(frame.fields().size());
    for (const Field &field : frame.fields()) {
        FieldValues values(field.values().isTimeColumn());
        values.reserve(rows.size());
        for (const qsizetype row : rows) {
            // The rows were picked by the time column. A field with fewer cells gets nulls there,
            // so the columns of the new frame stay equally long.
            if (row < field.values().size())
                bufferAppendCell(values, field.values(), row);
            else
                values.appendNull();
        }
        fields.append(field.copyWith(std::nullopt, std::nullopt, std::move(values)));
    }
    return DataFrame(std::move(fields), frame.name(), frame.refId());
}

// The frames with only the rows timed in [startMs, endMs); frames without a
// time field or without a kept row go, frames with nothing to drop stay as they are.
QList<DataFrame> bufferTrim(const QList<DataFrame> &frames, std::int64_t startMs, std::int64_t endMs)
{
    QList<DataFrame> kept;
    for (const DataFrame &frame : frames) {
        const int timeIndex = PanBuffer::timeFieldIndex(frame);
        if (timeIndex < 0)
            continue;
        const FieldValues &times = frame.fields()[timeIndex].values();
        std::vector<qsizetype> rows;
        rows.reserve(static_cast<std::size_t>(times.size()));
        for (qsizetype row = 0; row < times.size(); ++row) {
            const double t = times.number(row);
            // Written as a negation so that NaN, which fails the comparison, is dropped too. The
            // cast below is undefined for a double outside the int64 range, so this test has to
            // come first.
            if (!(std::abs(t) < bufferInt64Bound))
                continue;
            const auto ms = static_cast<std::int64_t>(t);
            // The end is exclusive: for [0, 100) a row at 99.7 is truncated to 99 and stays, one
            // at 100 goes.
            if (startMs <= ms && ms < endMs)
                rows.push_back(row);
        }
        if (rows.empty())
            continue;
        // Nothing to trim: keep the frame and its columns as they came.
        kept.append(static_cast<qsizetype>(rows.size()) == times.size() ? frame : bufferKeepRows(frame, rows));
    }
    return kept;
}

double bufferDistance(const PanChunkSpan &span, double centreMs)
{
    const double mid = (static_cast<double>(span.startMs) + static_cast<double>(span.endMs)) / 2.0;
    return std::abs(mid - centreMs);
}

} // namespace

PanBuffer::PanBuffer(PanChunkGeometry geometry, std::int64_t memoryCapBytes)
    : m_geometry(geometry)
    , m_capBytes(memoryCapBytes)
    , m_coverage(std::make_shared<Coverage>())
    , m_ground(std::make_shared<Coverage>())
{
}

// An empty or reversed span leaves the earlier seed as it was. Only the ground learns of the span:
// were it added to the chunk coverage too, framesFor() would find no gaps and would not stitch the
// seed in.
void PanBuffer::seed(const QList<DataFrame> &frames, std::int64_t startMs, std::int64_t endMs)
{
    if (startMs >= endMs)
        return;
    m_seed = bufferTrim(frames, startMs, endMs);
    m_seedSpan = PanChunkSpan{startMs, endMs};
    m_ground->add(startMs, endMs);
}

QString PanBuffer::frameKey(const DataFrame &frame)
{
    if (frame.name())
        return *frame.name();
    QStringList names;
    for (const Field &field : frame.fields())
        names.append(field.name());
    // The NUL keeps apart field lists that would read the same when run together, such as a, bc
    // and ab, c.
    return names.join(QChar(u'\0'));
}

int PanBuffer::timeFieldIndex(const DataFrame &frame)
{
    const QList<Field> &fields = frame.fields();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].type() == FieldType::time)
            return static_cast<int>(i);
    }
    return -1;
}

std::int64_t PanBuffer::frameBytes(const DataFrame &frame)
{
    std::int64_t bytes = 0;
    for (const Field &field : frame.fields()) {
        const FieldValues &v = field.values();
        // One byte for each kind and boolean, eight for each number and time. A column with 256
        // kinds and 256 numbers counts 256 + 2048 = 2304 bytes.
        bytes += static_cast<std::int64_t>(v.kinds().size()) + 8 * static_cast<std::int64_t>(v.numbers().size())
                 + 8 * static_cast<std::int64_t>(v.times().size())
                 + static_cast<std::int64_t>(v.booleans().size());
        for (const QString &s : v.strings())
            bytes += static_cast<std::int64_t>(sizeof(QString)) + 2 * s.size();
    }
    return bytes;
}

void PanBuffer::adopt(std::int64_t index, const QList<DataFrame> &frames)
{
    const PanChunkSpan span = m_geometry.canonical(index);
    QList<DataFrame> kept = bufferTrim(frames, span.startMs, span.endMs);
    std::int64_t bytes = 0;
    for (const DataFrame &frame : kept)
        bytes += frameBytes(frame);
    // A chunk adopted again first gives back its old estimate. Otherwise the total would count it
    // twice and chunks would be evicted too early.
    m_bytes -= m_chunkBytes.contains(index) ? m_chunkBytes[index] : 0;
    // An empty list is stored as well, so holds() is true for a stretch without data and the queue
    // does not fetch it again.
    m_chunks[index] = std::move(kept);
    m_chunkBytes[index] = bytes;
    m_bytes += bytes;
    m_coverage->add(span.startMs, span.endMs);
    m_ground->add(span.startMs, span.endMs);
}

// Unlike bufferTrim(), this keeps what it cannot judge: frames without a time field and rows whose
// time is NaN or out of range. A row at lastMs itself stays.
QList<DataFrame> PanBuffer::framesUntil(const QList<DataFrame> &frames, std::int64_t lastMs)
{
    QList<DataFrame> out;
    out.reserve(frames.size());
    for (const DataFrame &frame : frames) {
        const int timeIndex = timeFieldIndex(frame);
        if (timeIndex < 0) {
            out.append(frame);
            continue;
        }
        const FieldValues &times = frame.fields()[timeIndex].values();
        std::vector<qsizetype> rows;
        rows.reserve(static_cast<std::size_t>(times.size()));
        for (qsizetype row = 0; row < times.size(); ++row) {
            const double t = times.number(row);
            if (!(std::abs(t) < bufferInt64Bound) || static_cast<std::int64_t>(t) <= lastMs)
                rows.push_back(row);
        }
        // Tested before the empty case, so a frame that had no rows to begin with is kept, while
        // one that lost all its rows goes.
        if (static_cast<qsizetype>(rows.size()) == times.size())
            out.append(frame);
        else if (!rows.empty())
            out.append(bufferKeepRows(frame, rows));
    }
    return out;
}

QList<DataFrame> PanBuffer::framesFor(std::int64_t fromMs, std::int64_t toMs) const
{
    // The pieces overlapping the window in time order: held chunks, and the
    // seed's rows in the stretches no chunk holds.
    struct Piece {
        std::int64_t startMs;
        const QList<DataFrame> *frames;
        bool seed;
    };
    std::vector<Piece> pieces;
    for (const auto &[index, frames] : m_chunks) {
        const PanChunkSpan span = m_geometry.canonical(index);
        if (span.startMs < toMs && fromMs < span.endMs)
            pieces.push_back({span.startMs, &frames, false});
    }
    if (pieces.empty())
        return {};
    std::vector<QList<DataFrame>> seedPieces;
    if (m_seedSpan && !m_seed.isEmpty()) {
        // Gaps are sought where window and seed span overlap. With chunks over [0, 100) and [200,
        // 300), a seed over [50, 400) and a window [0, 300), the seed fills [100, 200).
        const QList<CoverageRun> gaps = m_coverage->gapsIn(std::max(fromMs, m_seedSpan->startMs),
                                                           std::min(toMs, m_seedSpan->endMs));
        // The pieces point into this vector, so it must not grow past the reserved size: a
        // reallocation would leave them dangling. Each gap gives at most one part.
        seedPieces.reserve(static_cast<std::size_t>(gaps.size()));
        for (const CoverageRun &gap : gaps) {
            QList<DataFrame> part = bufferTrim(m_seed, gap.startMs, gap.endMs);
            if (part.isEmpty())
                continue;
            seedPieces.push_back(std::move(part));
            pieces.push_back({gap.startMs, &seedPieces.back(), true});
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.startMs < b.startMs; });

    // The columns of each key the chunks hold: the seed adds rows to a frame
    // of the same columns, never a frame of its own.
    const auto columnsOf = [](const DataFrame &frame) {
        QStringList names;
        for (const Field &field : frame.fields())
            names.append(field.name());
        return names;
    };
    QHash<QString, QStringList> chunkColumns;
    for (const Piece &piece : pieces) {
        if (piece.seed)
            continue;
        for (const DataFrame &frame : *piece.frames) {
            const QString key = frameKey(frame);
            if (!chunkColumns.contains(key))
                chunkColumns.insert(key, columnsOf(frame));
        }
    }

    QList<QString> keys;
    QHash<QString, QList<const DataFrame *>> groups;
    for (const Piece &piece : pieces) {
        for (const DataFrame &frame : *piece.frames) {
            const QString key = frameKey(frame);
            // A key no chunk holds yields an empty column list. A trimmed seed frame has at least
            // its time field, so it cannot match and is left out.
            if (piece.seed && chunkColumns.value(key) != columnsOf(frame))
                continue;
            auto it = groups.find(key);
            if (it == groups.end()) {
                keys.append(key);
                it = groups.insert(key, {});
            }
            it->append(&frame);
        }
    }

    QList<DataFrame> result;
    for (const QString &key : keys) {
        const QList<const DataFrame *> &group = groups[key];
        const DataFrame &first = *group.front();
        const qsizetype width = first.fields().size();
        // Columns are joined by position, so the frames of a key need the same number of fields. A
        // key where they differ is left out of the result altogether.
        const bool sameShape = std::all_of(group.cbegin(), group.cend(),
                                           [width](const DataFrame *f) { return f->fields().size() == width; });
        if (!sameShape)
            continue;
        if (group.size() == 1) {
            result.append(first);
            continue;
        }
        qsizetype rows = 0;
        for (const DataFrame *f : group)
            rows += f->fields().isEmpty() ? 0 : f->fields().front().values().size();
        QList<Field> fields;
        fields.reserve(width);
        for (qsizetype i = 0; i < width; ++i) {
            const Field &model = first.fields()[i];
            FieldValues values(model.values().isTimeColumn());
            values.reserve(static_cast<std::size_t>(rows));
            for (const DataFrame *f : group) {
                const FieldValues &part = f->fields()[i].values();
                for (qsizetype row = 0; row < part.size(); ++row)
                    bufferAppendCell(values, part, row);
            }
            fields.append(model.copyWith(std::nullopt, std::nullopt, std::move(values)));
        }
        result.append(DataFrame(std::move(fields), first.name(), first.refId()));
    }
    return result;
}

QList<std::int64_t> PanBuffer::evictOverCap(double viewStartMs, double viewEndMs, std::int64_t keepFromMs,
                                            std::int64_t keepToMs)
{
    QList<std::int64_t> evicted;
    const double centre = (viewStartMs + viewEndMs) / 2.0;
    while (m_bytes > m_capBytes) {
        std::optional<std::int64_t> farthest;
        // Below any real distance, so a chunk centred exactly on the view can still be chosen.
        double farthestDistance = -1.0;
        for (const auto &[index, frames] : m_chunks) {
            const PanChunkSpan span = m_geometry.canonical(index);
            if (span.startMs < keepToMs && keepFromMs < span.endMs)
                continue;
            const double distance = bufferDistance(span, centre);
            // With the view centred on 500, chunk [0, 100) is 450 away and [800, 900) is 350, so
            // the first goes. On a tie the lower index goes, as the map ascends and the test is
            // strict.
            if (distance > farthestDistance) {
                farthest = index;
                farthestDistance = distance;
            }
        }
        // Nothing outside the range to keep is left, so the buffer stays over its cap rather than
        // loop for ever.
        if (!farthest)
            break;
        const PanChunkSpan span = m_geometry.canonical(*farthest);
        m_bytes -= m_chunkBytes[*farthest];
        m_chunkBytes.erase(*farthest);
        m_chunks.erase(*farthest);
        m_coverage->remove(span.startMs, span.endMs);
        // For chunk [100, 200) and a seed over [150, 400), the whole chunk span leaves the ground,
        // then [150, 200) is put back. Removing last would take the seed's part as well.
        m_ground->remove(span.startMs, span.endMs);
        // The seed's rows there are stitched in again.
        if (m_seedSpan)
            m_ground->add(std::max(span.startMs, m_seedSpan->startMs), std::min(span.endMs, m_seedSpan->endMs));
        evicted.append(*farthest);
    }
    return evicted;
}

} // namespace korvo
