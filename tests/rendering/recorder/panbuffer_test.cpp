#include "rendering/recorder/panbuffer.h"
#include "rendering/recorder/panchunkqueue.h"
#include "rendering/recorder/recorderlayout.h"
#include "rendering/recorder/recordermapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

const PanChunkGeometry pbGeometry{60000, PanChunkGeometry::defaultOriginMs, 256, 1};

// A frame of one series sampled every bucket over [fromMs, toMs], value = minute index.
DataFrame pbSeries(std::int64_t fromMs, std::int64_t toMs, const QString &series = u"flow"_s,
                   std::optional<QString> name = std::nullopt, int extraFields = 0)
{
    FieldValues times(true);
    FieldValues values;
    for (std::int64_t t = fromMs; t <= toMs; t += pbGeometry.bucketMs) {
        times.appendNumber(static_cast<double>(t));
        values.appendNumber(static_cast<double>(t / 60000 % 1000));
    }
    QList<Field> fields{Field(u"time"_s, FieldType::time, times), Field(series, FieldType::number, values)};
    for (int i = 0; i < extraFields; ++i)
        fields.append(Field(series + QString::number(i), FieldType::number, values));
    return DataFrame(std::move(fields), std::move(name), u"A"_s);
}

// What the data service answers for a chunk: its request span, pads included.
DataFrame pbAnswer(std::int64_t index, const QString &series = u"flow"_s)
{
    const PanChunkSpan request = pbGeometry.requestSpan(index);
    return pbSeries(request.startMs, request.endMs, series);
}

std::vector<std::int64_t> pbTimes(const DataFrame &frame)
{
    std::vector<std::int64_t> times;
    const FieldValues &column = frame.fields()[PanBuffer::timeFieldIndex(frame)].values();
    for (qsizetype row = 0; row < column.size(); ++row)
        times.push_back(*column.time(row));
    return times;
}

TEST(PanBuffer, AdoptKeepsOnlyTheCanonicalSpan)
{
    PanBuffer buffer(pbGeometry);
    buffer.adopt(3, {pbAnswer(3)});
    const PanChunkSpan span = pbGeometry.canonical(3);
    ASSERT_EQ(buffer.chunks().at(3).size(), 1);
    const std::vector<std::int64_t> times = pbTimes(buffer.chunks().at(3).front());
    ASSERT_EQ(times.size(), 256u);
    EXPECT_EQ(times.front(), span.startMs);
    EXPECT_EQ(times.back(), span.endMs - 60000);
    EXPECT_TRUE(buffer.coverage().covers(span.startMs, span.endMs));
    EXPECT_EQ(buffer.frameKey(buffer.chunks().at(3).front()), u"time"_s + QChar(u'\0') + u"flow"_s);

    // A chunk whose rows all lie in the pad keeps no frame but counts as fetched.
    buffer.adopt(7, {pbSeries(pbGeometry.requestSpan(7).startMs, pbGeometry.requestSpan(7).startMs)});
    EXPECT_TRUE(buffer.chunks().at(7).isEmpty());
    EXPECT_TRUE(buffer.coverage().covers(pbGeometry.canonical(7).startMs, pbGeometry.canonical(7).endMs));

    // Frames without a time field go; rows without a numeric time go.
    FieldValues odd(true);
    odd.appendString(u"x"_s);
    odd.appendNumber(static_cast<double>(pbGeometry.canonical(8).startMs));
    FieldValues values;
    values.appendNumber(1);
    values.appendNumber(2);
    const DataFrame mixed({Field(u"time"_s, FieldType::time, odd), Field(u"v"_s, FieldType::number, values)},
                          std::nullopt, std::nullopt);
    const DataFrame untimed({Field(u"v"_s, FieldType::number, values)}, std::nullopt, std::nullopt);
    buffer.adopt(8, {untimed, mixed});
    ASSERT_EQ(buffer.chunks().at(8).size(), 1);
    EXPECT_EQ(buffer.chunks().at(8).front().fields()[1].values().number(0), 2.0);
}

TEST(PanBuffer, AChunkWithNothingToTrimKeepsItsColumns)
{
    PanBuffer buffer(pbGeometry);
    const PanChunkSpan span = pbGeometry.canonical(2);
    const DataFrame inside = pbSeries(span.startMs, span.endMs - 60000);
    buffer.adopt(2, {inside});
    const DataFrame &kept = buffer.chunks().at(2).front();
    EXPECT_TRUE(kept.fields()[1].values().sharesCellsWith(inside.fields()[1].values()));
    // A stitch over one chunk hands out the stored frame itself.
    const QList<DataFrame> stitched = buffer.framesFor(span.startMs, span.endMs);
    ASSERT_EQ(stitched.size(), 1);
    EXPECT_TRUE(stitched.front().fields()[1].values().sharesCellsWith(inside.fields()[1].values()));
}

TEST(PanBuffer, StitchesChunksInOrderByFrameKey)
{
    PanBuffer buffer(pbGeometry);
    // Adopted out of order; chunk 4 also holds a second, named series.
    DataFrame named = pbSeries(pbGeometry.canonical(4).startMs, pbGeometry.canonical(4).startMs + 60000,
                               u"level"_s, u"tank"_s);
    buffer.adopt(4, {pbAnswer(4), named});
    buffer.adopt(3, {pbAnswer(3), pbSeries(pbGeometry.canonical(3).startMs, pbGeometry.canonical(3).startMs,
                                           u"other"_s, u"tank"_s)});
    buffer.adopt(9, {pbAnswer(9)});

    const QList<DataFrame> frames = buffer.framesFor(pbGeometry.canonical(3).startMs + 1,
                                                     pbGeometry.canonical(4).startMs + 1);
    ASSERT_EQ(frames.size(), 2);
    // Unnamed: by field names; named: by name alone, whatever its fields are called.
    const std::vector<std::int64_t> times = pbTimes(frames[0]);
    ASSERT_EQ(times.size(), 512u);
    EXPECT_EQ(times.front(), pbGeometry.canonical(3).startMs);
    EXPECT_EQ(times.back(), pbGeometry.canonical(4).endMs - 60000);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    EXPECT_EQ(std::adjacent_find(times.begin(), times.end()), times.end()); // no sample twice at the seam
    EXPECT_EQ(frames[1].name(), u"tank"_s);
    EXPECT_EQ(frames[1].fields()[1].name(), u"other"_s);
    EXPECT_EQ(frames[1].fields()[1].values().size(), 3);
    EXPECT_EQ(frames[0].refId(), u"A"_s);

    EXPECT_TRUE(buffer.framesFor(0, 1).isEmpty());
    // A series whose field count differs between chunks is left out.
    buffer.adopt(10, {pbSeries(pbGeometry.canonical(10).startMs, pbGeometry.canonical(10).startMs, u"flow"_s,
                               std::nullopt, 0),
                      pbSeries(pbGeometry.canonical(10).startMs, pbGeometry.canonical(10).startMs, u"v"_s,
                               u"shifty"_s, 0)});
    buffer.adopt(11, {pbSeries(pbGeometry.canonical(11).startMs, pbGeometry.canonical(11).startMs, u"v"_s,
                               u"shifty"_s, 1)});
    const QList<DataFrame> later =
        buffer.framesFor(pbGeometry.canonical(9).startMs, pbGeometry.canonical(11).endMs);
    ASSERT_EQ(later.size(), 1);
    EXPECT_EQ(later.front().name(), std::nullopt);
    EXPECT_EQ(pbTimes(later.front()).size(), 257u);
}

TEST(PanBuffer, EvictsTheChunksFarthestFromTheViewOverItsCap)
{
    const std::int64_t chunkBytes = PanBuffer::frameBytes(pbSeries(0, 255 * 60000));
    PanBuffer buffer(pbGeometry, chunkBytes * 3);
    for (const std::int64_t index : {0, 1, 2, 3, 4})
        buffer.adopt(index, {pbAnswer(index)});
    EXPECT_EQ(buffer.byteSize(), chunkBytes * 5);
    const PanChunkSpan view = pbGeometry.canonical(1);
    const QList<std::int64_t> evicted =
        buffer.evictOverCap(double(view.startMs), double(view.endMs), pbGeometry.canonical(0).startMs,
                            pbGeometry.canonical(2).endMs);
    EXPECT_EQ(evicted, (QList<std::int64_t>{4, 3}));
    EXPECT_EQ(buffer.byteSize(), chunkBytes * 3);
    EXPECT_FALSE(buffer.holds(4));
    EXPECT_FALSE(buffer.coverage().containsInstant(pbGeometry.canonical(3).startMs));
    EXPECT_TRUE(buffer.coverage().covers(pbGeometry.canonical(0).startMs, pbGeometry.canonical(2).endMs));
    // Chunks in the kept range stay even over the cap.
    PanBuffer tight(pbGeometry, 1);
    tight.adopt(0, {pbAnswer(0)});
    EXPECT_TRUE(tight.evictOverCap(0, 1, pbGeometry.canonical(0).startMs, pbGeometry.canonical(0).endMs).isEmpty());
    EXPECT_TRUE(tight.holds(0));
}

// A scripted fetcher: records the fetches it was asked for and answers them on demand.
struct PbFetcher {
    struct Call {
        std::int64_t index;
        PanChunkSpan request;
        PanChunkQueue::Done done;
    };
    std::vector<Call> calls;
    std::map<std::int64_t, PanChunkQueue::Done> open;

    PanChunkQueue::StartFetch start()
    {
        return [this](std::int64_t index, PanChunkSpan request, std::int64_t, PanChunkQueue::Done done) {
            calls.push_back({index, request, done});
            open[index] = done;
        };
    }
    void answer(std::int64_t index)
    {
        const PanChunkQueue::Done done = open.at(index);
        open.erase(index);
        done({QList<DataFrame>{pbAnswer(index)}, {}});
    }
    void fail(std::int64_t index)
    {
        const PanChunkQueue::Done done = open.at(index);
        open.erase(index);
        done({std::nullopt, u"This range took too long to load."_s});
    }
    [[nodiscard]] QList<std::int64_t> asked() const
    {
        QList<std::int64_t> indices;
        for (const Call &call : calls)
            indices.append(call.index);
        return indices;
    }
};

double pbMid(std::int64_t index)
{
    const PanChunkSpan span = pbGeometry.canonical(index);
    return (double(span.startMs) + double(span.endMs)) / 2.0;
}

TEST(PanChunkQueue, FetchesAtMostFourNearestFirst)
{
    PbFetcher fetcher;
    PanChunkQueue queue(std::make_shared<PanBuffer>(pbGeometry), fetcher.start());
    queue.setView(pbMid(100) - 1000, pbMid(100) + 1000);
    EXPECT_TRUE(fetcher.calls.empty()); // no pan limits yet
    queue.setLimits(pbGeometry.canonical(0).startMs, pbGeometry.canonical(200).startMs);
    // A view inside chunk 100: the covering range reaches one chunk each side.
    EXPECT_EQ(queue.covering(), (std::pair<std::int64_t, std::int64_t>{99, 101}));
    EXPECT_EQ(fetcher.asked(), (QList<std::int64_t>{100, 99, 101}));
    EXPECT_EQ(fetcher.calls.front().request, pbGeometry.requestSpan(100));

    // A wide view: never more than four in flight, the middle first.
    queue.setView(pbMid(110), pbMid(120));
    EXPECT_EQ(queue.inFlight().size(), 4);
    EXPECT_EQ(fetcher.asked().mid(3), (QList<std::int64_t>{115}));
    EXPECT_EQ(queue.queued().front(), 114); // ties keep ascending order
    EXPECT_EQ(queue.queued().size(), 13 - 1);

    // Each answer frees a slot for the next nearest.
    fetcher.answer(100);
    EXPECT_TRUE(queue.buffer()->holds(100));
    EXPECT_EQ(fetcher.asked().back(), 114);
    EXPECT_EQ(queue.inFlight().size(), 4);
}

// A floor from the data service far in the past and a view zoomed out over
// all of it: a bounded plan around the view's centre, no overflow.
TEST(PanChunkQueue, AViewOverAnAbsurdFloorPlansABoundedSet)
{
    PbFetcher fetcher;
    PanChunkQueue queue(std::make_shared<PanBuffer>(pbGeometry), fetcher.start());
    const std::int64_t end = pbGeometry.canonical(100).startMs;
    queue.setLimits(std::numeric_limits<std::int64_t>::min(), end);
    queue.setView(-1e300, double(end));
    ASSERT_TRUE(queue.covering());
    const auto [first, last] = *queue.covering();
    EXPECT_EQ(last - first + 1, PanChunkQueue::maxCoveringChunks);
    EXPECT_EQ(queue.inFlight().size() + queue.queued().size(), PanChunkQueue::maxCoveringChunks);

    // Grids nobody builds do not crash the arithmetic either.
    const PanChunkGeometry zero{0, 0, 256, 1};
    EXPECT_FALSE(zero.isValid());
    EXPECT_EQ(zero.chunkIndexAt(1000), 1000);
    const PanChunkGeometry huge{std::numeric_limits<std::int64_t>::max() / 2, 0, 256, 1};
    EXPECT_FALSE(huge.isValid());
    EXPECT_LE(huge.canonical(-3).startMs, huge.canonical(-3).endMs);
    EXPECT_EQ(pbGeometry.chunkIndexAt(std::numeric_limits<std::int64_t>::min()),
              (std::numeric_limits<std::int64_t>::min() / pbGeometry.chunkLengthMs()) - 1);
    PanChunkQueue refusing(std::make_shared<PanBuffer>(zero), fetcher.start());
    refusing.setLimits(0, 1000000);
    refusing.setView(0, 1000);
    EXPECT_TRUE(refusing.queued().isEmpty());
    EXPECT_TRUE(refusing.inFlight().isEmpty());
}

TEST(PanChunkQueue, DropsQueuedChunksThatLeaveTheRangeAndClampsToTheLimits)
{
    PbFetcher fetcher;
    PanChunkQueue queue(std::make_shared<PanBuffer>(pbGeometry), fetcher.start(), 1);
    queue.setLimits(pbGeometry.canonical(0).startMs + 5, pbGeometry.canonical(50).startMs);
    queue.setView(pbMid(10), pbMid(14));
    EXPECT_EQ(queue.queued().size(), 7 - 1);
    // Pan far away: the old queue goes, the new view's chunks come.
    queue.setView(pbMid(40), pbMid(41));
    for (const std::int64_t index : queue.queued())
        EXPECT_TRUE(index >= 39 && index <= 42) << index;
    // Near the pan limits the range stops at the floor and the end.
    queue.setView(pbMid(0), pbMid(0) + 1);
    EXPECT_EQ(queue.covering(), (std::pair<std::int64_t, std::int64_t>{0, 1}));
    queue.setView(pbMid(49), pbMid(49) + 1);
    EXPECT_EQ(queue.covering(), (std::pair<std::int64_t, std::int64_t>{48, 49}));
    // A view outside the limits altogether fetches nothing new.
    queue.setView(pbMid(90), pbMid(91));
    EXPECT_FALSE(queue.covering());
    EXPECT_TRUE(queue.queued().isEmpty());
    EXPECT_EQ(fetcher.calls.size(), 1u); // only the first one ever started
}

TEST(PanChunkQueue, FailedChunksWaitForARetryAndStaleAnswersAreIgnored)
{
    PbFetcher fetcher;
    auto queue = std::make_unique<PanChunkQueue>(std::make_shared<PanBuffer>(pbGeometry), fetcher.start());
    int changes = 0;
    queue->setOnChanged([&] { ++changes; });
    queue->setLimits(pbGeometry.canonical(0).startMs, pbGeometry.canonical(50).startMs);
    queue->setView(pbMid(20), pbMid(20) + 1);
    fetcher.fail(20);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(queue->failed(), QSet<std::int64_t>{20});
    EXPECT_EQ(queue->lastError(), u"This range took too long to load."_s);
    queue->setView(pbMid(20) + 5, pbMid(20) + 6);
    EXPECT_EQ(fetcher.asked().count(20), 1); // not asked again
    queue->retryFailed();
    EXPECT_EQ(fetcher.asked().count(20), 2);

    // After a reset the answers in flight belong to another query.
    queue->reset();
    fetcher.answer(19);
    EXPECT_FALSE(queue->buffer()->holds(19));
    // And once the queue is gone, late answers change nothing.
    const std::shared_ptr<PanBuffer> buffer = queue->buffer();
    queue.reset();
    fetcher.answer(21);
    EXPECT_FALSE(buffer->holds(21));
}

TEST(PanChunkQueue, AnswersGivenAtOnceStillRespectTheBound)
{
    int depth = 0;
    int maxDepth = 0;
    PanChunkQueue *self = nullptr;
    int maxInFlight = 0;
    PanChunkQueue queue(std::make_shared<PanBuffer>(pbGeometry),
                        [&](std::int64_t index, PanChunkSpan, std::int64_t, PanChunkQueue::Done done) {
                            maxInFlight = std::max<int>(maxInFlight, int(self->inFlight().size()));
                            maxDepth = std::max(maxDepth, ++depth);
                            done({QList<DataFrame>{pbAnswer(index)}, {}});
                            --depth;
                        });
    self = &queue;
    queue.setLimits(pbGeometry.canonical(0).startMs, pbGeometry.canonical(50).startMs);
    queue.setView(pbMid(10), pbMid(20));
    EXPECT_LE(maxInFlight, 4);
    EXPECT_EQ(maxDepth, 1); // each answer returns before the next fetch starts: no recursion
    EXPECT_TRUE(queue.inFlight().isEmpty());
    EXPECT_TRUE(queue.queued().isEmpty());
    EXPECT_TRUE(queue.buffer()->coverage().covers(pbGeometry.canonical(9).startMs, pbGeometry.canonical(21).endMs));
}

TEST(PanChunkQueue, AChangeCallbackMayEndTheQueueFromWithinAFetch)
{
    int started = 0;
    auto queue = std::make_unique<PanChunkQueue>(
        std::make_shared<PanBuffer>(pbGeometry),
        [&](std::int64_t, PanChunkSpan, std::int64_t, PanChunkQueue::Done done) {
            ++started;
            done({std::nullopt, u"offline"_s});
        });
    queue->setOnChanged([&] { queue.reset(); }); // the view closes on the first failure
    queue->setLimits(pbGeometry.canonical(0).startMs, pbGeometry.canonical(50).startMs);
    queue->setView(pbMid(10), pbMid(20));
    EXPECT_FALSE(queue);
    EXPECT_EQ(started, 1);
}

// Pan back through history: fetched ground shows as data, a failed chunk and
// ground not fetched yet as pending, the stitched pens are the tile's own
// mapping, and chunks evicted over the memory cap come back when the user
// returns to them.
TEST(PanChunkQueue, ScenarioPanningBackThroughChunkedHistory)
{
    const std::int64_t chunkBytes = PanBuffer::frameBytes(pbSeries(0, 255 * 60000));
    const auto buffer = std::make_shared<PanBuffer>(pbGeometry, chunkBytes * 4);
    PbFetcher fetcher;
    PanChunkQueue queue(buffer, fetcher.start());
    Panel panel;
    panel.type = u"timeseries"_s;
    const auto materialise = [&](std::int64_t from, std::int64_t to) {
        return RecorderMapping::fromPanel(panel, buffer->framesFor(from, to),
                                          KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark),
                                          recorderPenRamp(ds::FernloPalette::dark()), QColor(Qt::white))
            .series;
    };
    const double floorMs = double(pbGeometry.canonical(0).startMs);
    const double endMs = double(pbGeometry.canonical(30).startMs);
    queue.setLimits(std::int64_t(floorMs), std::int64_t(endMs));
    const PanDomain domain{floorMs, endMs, buffer->sharedGround()};

    // The view at the end of the range: chunks 28 and 29, and 27 before them.
    queue.setView(pbMid(28), endMs);
    fetcher.answer(29);
    fetcher.answer(28);
    fetcher.fail(27);
    QList<RecorderSeries> pens = materialise(pbGeometry.canonical(27).startMs, std::int64_t(endMs));
    ASSERT_EQ(pens.size(), 1);
    EXPECT_EQ(pens.front().points.size(), 512u);

    RecorderLayout::Input input;
    input.size = QSizeF(600, 300);
    input.domain = domain;
    input.view = RecorderViewWindow{pbMid(26), endMs};
    const auto layout = RecorderLayout::of(pens, input);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->stateAt(pbMid(29)), TimeState::value);
    EXPECT_EQ(layout->stateAt(pbMid(27)), TimeState::pending); // failed: shown as not fetched
    EXPECT_EQ(layout->stateAt(floorMs - 1), TimeState::beyond);
    EXPECT_FALSE(domain.covers(pbMid(26), pbMid(29)));
    EXPECT_TRUE(domain.covers(pbMid(28), pbMid(29)));

    // Pan back to the start of the range: the far chunks fill the cap and
    // the ones at the end are evicted, nearest-first fetching continues.
    queue.setView(pbMid(2), pbMid(3));
    EXPECT_EQ(fetcher.open.size(), 4u);
    for (const std::int64_t index : {2, 3, 1, 4})
        fetcher.answer(index);
    EXPECT_LE(buffer->byteSize(), chunkBytes * 4);
    EXPECT_FALSE(buffer->holds(29));
    EXPECT_EQ(layout->stateAt(pbMid(29)), TimeState::pending); // the live coverage shows the eviction
    EXPECT_TRUE(buffer->holds(2));

    // Back at the end: the evicted chunks are fetched again; the failed one is not.
    fetcher.calls.clear();
    queue.setView(pbMid(28), endMs);
    EXPECT_EQ(fetcher.asked(), (QList<std::int64_t>{29, 28}));
}

// The dashboard range changes while chunks are in flight: the queue starts
// over on an empty buffer, answers to the old range never land in it, and
// the view's chunks are asked for again under the new limits.
TEST(PanChunkQueue, ScenarioRangeChangeWhileChunksAreInFlight)
{
    PbFetcher fetcher;
    PanChunkQueue queue(std::make_shared<PanBuffer>(pbGeometry), fetcher.start());
    queue.setLimits(pbGeometry.canonical(0).startMs, pbGeometry.canonical(30).startMs);
    queue.setView(pbMid(20), pbMid(20) + 1);
    fetcher.answer(20);
    const std::shared_ptr<PanBuffer> old = queue.buffer();
    ASSERT_TRUE(old->holds(20));

    queue.reset();
    EXPECT_NE(queue.buffer(), old);
    EXPECT_FALSE(queue.buffer()->holds(20));
    EXPECT_TRUE(queue.inFlight().isEmpty());
    fetcher.answer(19); // asked under the old range
    EXPECT_FALSE(queue.buffer()->holds(19));
    EXPECT_FALSE(old->holds(19));

    fetcher.calls.clear();
    queue.setLimits(pbGeometry.canonical(0).startMs, pbGeometry.canonical(25).startMs);
    EXPECT_EQ(fetcher.asked(), (QList<std::int64_t>{20, 21, 19}));
    fetcher.answer(20);
    EXPECT_TRUE(queue.buffer()->holds(20));
    EXPECT_EQ(queue.buffer()->memoryCapBytes(), old->memoryCapBytes());
}

TEST(PanChunkQueue, OverTheCapWithinTheRangeKeepsTheViewsChunks)
{
    const std::int64_t chunkBytes = PanBuffer::frameBytes(pbSeries(0, 255 * 60000));
    PbFetcher fetcher;
    PanChunkQueue queue(std::make_shared<PanBuffer>(pbGeometry, chunkBytes * 2), fetcher.start());
    queue.setLimits(pbGeometry.canonical(0).startMs, pbGeometry.canonical(30).startMs);
    // A view over chunk 10 alone: the range is 9..11, three chunks for a cap of two.
    queue.setView(double(pbGeometry.canonical(10).startMs), double(pbGeometry.canonical(10).endMs - 1));
    for (const std::int64_t index : {10, 9, 11})
        fetcher.answer(index);
    EXPECT_LE(queue.buffer()->byteSize(), chunkBytes * 2);
    EXPECT_TRUE(queue.buffer()->holds(10));
}

QCoro::Task<QList<DataFrame>> pbFetchAnswer(std::int64_t index, std::int64_t, std::int64_t, std::int64_t)
{
    co_return QList<DataFrame>{pbAnswer(index)};
}

QCoro::Task<QList<DataFrame>> pbFetchFails(std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
    throw std::runtime_error("query failed");
    co_return QList<DataFrame>{};
}

TEST(PanChunkQueue, RunsThePanSourcesFetch)
{
    RecorderPanSource source;
    source.geometry = pbGeometry;
    source.fetchChunk = pbFetchAnswer;
    PanChunkQueue queue(std::make_shared<PanBuffer>(pbGeometry), panChunkFetcherOf(source));
    queue.setLimits(pbGeometry.canonical(0).startMs, pbGeometry.canonical(10).startMs);
    queue.setView(pbMid(5), pbMid(5) + 1);
    EXPECT_TRUE(queue.buffer()->holds(5));
    EXPECT_TRUE(queue.inFlight().isEmpty());

    source.fetchChunk = pbFetchFails;
    PanChunkQueue failing(std::make_shared<PanBuffer>(pbGeometry), panChunkFetcherOf(source));
    failing.setLimits(pbGeometry.canonical(0).startMs, pbGeometry.canonical(10).startMs);
    failing.setView(pbMid(5), pbMid(5) + 1);
    EXPECT_EQ(failing.failed(), (QSet<std::int64_t>{4, 5, 6}));
    EXPECT_EQ(failing.lastError(), u"query failed"_s);
}

// The tile's own samples seed the buffer: their span is ground from the
// start; stitched, they fill the stretches no held chunk covers, under the
// key and columns the chunks have, and a chunk supersedes them where held.
TEST(PanBuffer, TheSeedIsGroundAndFillsWhereNoChunkIsHeld)
{
    PanBuffer buffer(pbGeometry);
    const std::int64_t from = pbGeometry.canonical(3).startMs + 60 * 60000;
    const std::int64_t to = pbGeometry.canonical(5).startMs + 60 * 60000;
    buffer.seed({pbSeries(from, to), pbSeries(from, to, u"level"_s, std::nullopt, 1)}, from, to + 1);
    EXPECT_TRUE(buffer.ground().covers(from, to + 1));
    EXPECT_FALSE(buffer.coverage().containsInstant(from)) << "no chunk is held";
    EXPECT_TRUE(buffer.framesFor(from, to).isEmpty()) << "the seed alone adds nothing to the tile's pens";

    // Chunk 3 and 5 land, chunk 4 failed: the seed fills chunk 4's stretch.
    buffer.adopt(3, {pbAnswer(3)});
    buffer.adopt(5, {pbAnswer(5)});
    const QList<DataFrame> frames = buffer.framesFor(from, to);
    ASSERT_EQ(frames.size(), 1) << "a seed frame no chunk has is left out";
    const std::vector<std::int64_t> times = pbTimes(frames.front());
    EXPECT_EQ(times.front(), pbGeometry.canonical(3).startMs);
    EXPECT_EQ(times.back(), pbGeometry.canonical(6).startMs - 60000);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    EXPECT_EQ(std::adjacent_find(times.begin(), times.end()), times.end()) << "nothing twice";
    EXPECT_EQ(times.size(), 3u * 256u) << "every minute of chunks 3 to 5";
    EXPECT_TRUE(buffer.ground().covers(pbGeometry.canonical(3).startMs, pbGeometry.canonical(6).startMs));
}

} // namespace
} // namespace korvo
