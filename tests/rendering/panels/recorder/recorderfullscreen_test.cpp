// The full-screen recorder's state: the chunks fetched around a reported
// window (its reach before and after the floor is known, nothing twice, a
// failure not asked again until the next visit), pens hidden by label, the
// rack, the history note, no pan source, and closing or a changed query
// while fetches run.
#include "rendering/panels/recorder/recorderfullscreenstate.h"

#include "core/kernel/future.h"
#include "http/spin.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

constexpr std::int64_t bucket = 60'000;
constexpr std::int64_t chunkMs = bucket * 256; // 4 h 16 min
constexpr std::int64_t hourMs = 3'600'000;
// The end of the dashboard's range, and the tile's window: its last six hours.
constexpr std::int64_t endMs = 1'765'540'800'000;
constexpr std::int64_t tileStartMs = endMs - 6 * hourMs;
constexpr std::int64_t yearMs = 365LL * 24 * hourMs;

RecorderSeries pen(const QString &label, bool setpoint = false, std::int64_t from = tileStartMs,
                   std::int64_t to = endMs)
{
    std::vector<RecorderPoint> points;
    for (std::int64_t t = from; t <= to; t += bucket)
        points.push_back(RecorderPoint{t, 1.0});
    RecorderSeries series;
    series.label = label;
    series.seriesShort = label;
    series.lastText = label + u" 1.0"_s;
    series.lastColor = Qt::green;
    series.isSetpoint = setpoint;
    series.points = RecorderPoints(std::move(points));
    return series;
}

// One frame a chunk: a time field and a value field named after the chunk.
QList<DataFrame> chunkFrames(std::int64_t startMs, std::int64_t endMs)
{
    FieldValues times(true);
    FieldValues values;
    for (std::int64_t t = startMs; t < endMs; t += bucket) {
        times.appendNumber(double(t));
        values.appendNumber(2.0);
    }
    return {DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"flow"_s, FieldType::number, values)},
                      u"flow"_s, u"A"_s)};
}

// The fetches the queue starts, answered by the test.
struct Fetches {
    struct Asked {
        std::int64_t index;
        PanChunkSpan request;
        PanChunkQueue::Done done;
    };
    std::vector<Asked> asked;

    PanChunkQueue::StartFetch starter()
    {
        return [this](std::int64_t index, PanChunkSpan request, std::int64_t, PanChunkQueue::Done done) {
            asked.push_back({index, request, std::move(done)});
        };
    }
    [[nodiscard]] QList<std::int64_t> indices() const
    {
        QList<std::int64_t> out;
        for (const Asked &a : asked)
            out.append(a.index);
        return out;
    }
    // Answers every fetch still open, oldest first, until none is left.
    void answerAll(const std::function<bool(std::int64_t)> &fails = {})
    {
        for (std::size_t i = 0; i < asked.size(); ++i) {
            PanChunkQueue::Done done = std::exchange(asked[i].done, nullptr);
            if (!done)
                continue;
            if (fails && fails(asked[i].index))
                done({std::nullopt, u"offline"_s});
            else
                done({chunkFrames(asked[i].request.startMs, asked[i].request.endMs), {}});
        }
    }
};

struct Fixture {
    Promise<std::int64_t> floor;
    std::shared_ptr<int> materialisations = std::make_shared<int>(0);

    RecorderFullscreen config(QList<RecorderSeries> series, bool pannable = true)
    {
        RecorderFullscreen c;
        c.title = u"Raw water intake"_s;
        c.series = std::move(series);
        if (!pannable)
            return c;
        RecorderPanSource source;
        source.geometry = recorderTileChunkGeometry(bucket);
        source.endMs = endMs;
        Future<std::int64_t> answer = floor.future();
        source.floor = [answer]() -> QCoro::Task<std::int64_t> {
            const std::int64_t ms = co_await answer;
            co_return ms;
        };
        source.materialise = [count = materialisations](const QList<DataFrame> &frames) {
            ++*count;
            QList<RecorderSeries> pens;
            for (const DataFrame &frame : frames) {
                RecorderSeries p;
                p.label = frame.name().value_or(QString());
                std::vector<RecorderPoint> points;
                for (qsizetype i = 0; i < frame.fields()[0].values().size(); ++i)
                    points.push_back(RecorderPoint{std::int64_t(frame.fields()[0].values().number(i)), 2.0});
                p.points = RecorderPoints(std::move(points));
                pens.append(p);
            }
            return pens;
        };
        c.panSource = source;
        return c;
    }
};

void settle() { testing::settleUntilQuiet(); }

QList<std::int64_t> sorted(QList<std::int64_t> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// The chunk indices from one chunk before the window to one after it, the
// reach clamped into [floor, end].
QList<std::int64_t> expectedChunks(std::int64_t floorMs, std::int64_t startMs, std::int64_t windowEndMs)
{
    const PanChunkGeometry geometry = recorderTileChunkGeometry(bucket);
    return geometry.chunksCovering(std::max(floorMs, startMs - chunkMs), std::min(endMs, windowEndMs + chunkMs));
}

TEST(RecorderFullscreenState, AReportedWindowFetchesFromAChunkBeforeToAChunkAfterClampedToTheEnd)
{
    Fixture f;
    Fetches fetches;
    RecorderFullscreenState state(f.config({pen(u"flow"_s)}), fetches.starter());
    state.start();

    // Before the floor is known, the reach back stops at the tile's earliest sample.
    ASSERT_TRUE(state.domain());
    EXPECT_EQ(state.domain()->floorMs, double(tileStartMs));
    EXPECT_EQ(state.domain()->endMs, double(endMs));
    state.onViewWindow(double(tileStartMs), double(endMs));
    EXPECT_LE(fetches.asked.size(), 4u);
    fetches.answerAll();
    EXPECT_EQ(sorted(fetches.indices()), expectedChunks(tileStartMs, tileStartMs, endMs));
    for (const Fetches::Asked &asked : fetches.asked)
        EXPECT_LT(asked.request.startMs, endMs + bucket) << "nothing past the range's end";

    // The floor a year back: the same window now reaches one chunk before it.
    const auto before = fetches.indices();
    f.floor.setValue(endMs - yearMs);
    ASSERT_TRUE(testing::spinUntil([&] { return state.floorMs().has_value(); }));
    EXPECT_EQ(state.domain()->floorMs, double(endMs - yearMs));
    fetches.answerAll();
    EXPECT_EQ(sorted(fetches.indices()), expectedChunks(endMs - yearMs, tileStartMs, endMs));
    EXPECT_GT(fetches.indices().size(), before.size());
    ASSERT_TRUE(state.materialised());
    EXPECT_EQ(state.materialised()->front().points.front().timeMs,
              recorderTileChunkGeometry(bucket).canonical(sorted(fetches.indices()).front()).startMs)
        << "the pens now hold only fetched, stitched data";
    EXPECT_LE(state.materialised()->front().points.back().timeMs, endMs)
        << "the chunk holding the range's end gives nothing after it";

    // Panned back half a window, then inside the fetched ground: nothing
    // more is fetched; past it only the missing chunks.
    state.onViewWindow(double(tileStartMs - 3 * hourMs), double(endMs - 3 * hourMs));
    fetches.answerAll();
    const qsizetype asked = fetches.asked.size();
    for (const double back : {1.5, 0.0, 3.0}) {
        const double shift = back * double(hourMs);
        state.onViewWindow(double(tileStartMs) - shift, double(endMs) - shift);
    }
    EXPECT_EQ(fetches.asked.size(), std::size_t(asked));
    const std::int64_t farStart = tileStartMs - 24 * hourMs;
    state.onViewWindow(double(farStart), double(farStart + 6 * hourMs));
    QList<std::int64_t> fresh;
    for (std::size_t i = asked; i < fetches.asked.size(); ++i)
        fresh.append(fetches.asked[i].index);
    fetches.answerAll();
    for (std::size_t i = asked + fresh.size(); i < fetches.asked.size(); ++i)
        fresh.append(fetches.asked[i].index);
    EXPECT_FALSE(fresh.isEmpty());
    for (const std::int64_t index : fresh)
        EXPECT_FALSE(before.contains(index)) << index << " was fetched already";
    QList<std::int64_t> all = fetches.indices();
    for (const std::int64_t index : expectedChunks(endMs - yearMs, farStart, farStart + 6 * hourMs))
        EXPECT_TRUE(all.contains(index)) << index;
    EXPECT_EQ(std::set<std::int64_t>(all.begin(), all.end()).size(), std::size_t(all.size())) << "nothing twice";
}

TEST(RecorderFullscreenState, AFailedChunkIsNotAskedAgainDuringTheVisitButReopeningAsksAgain)
{
    Fixture f;
    f.floor.setValue(endMs - yearMs);
    const PanChunkGeometry geometry = recorderTileChunkGeometry(bucket);
    const std::int64_t failing = geometry.chunkIndexAt(tileStartMs);
    Fetches fetches;
    {
        RecorderFullscreenState state(f.config({pen(u"flow"_s)}), fetches.starter());
        state.start();
        settle();
        state.onViewWindow(double(tileStartMs), double(endMs));
        fetches.answerAll([&](std::int64_t index) { return index == failing; });
        EXPECT_TRUE(state.failed().contains(failing));
        EXPECT_FALSE(state.buffer()->coverage().containsInstant(tileStartMs));
        EXPECT_TRUE(state.buffer()->coverage().containsInstant(endMs - 1)) << "the others are held";
        const std::size_t asked = fetches.asked.size();
        state.onViewWindow(double(tileStartMs - hourMs), double(endMs - hourMs));
        state.onViewWindow(double(tileStartMs), double(endMs));
        fetches.answerAll();
        for (std::size_t i = asked; i < fetches.asked.size(); ++i)
            EXPECT_NE(fetches.asked[i].index, failing);
        EXPECT_EQ(fetches.indices().count(failing), 1);
    }
    Fetches again;
    RecorderFullscreenState reopened(f.config({pen(u"flow"_s)}), again.starter());
    reopened.start();
    settle();
    reopened.onViewWindow(double(tileStartMs), double(endMs));
    again.answerAll();
    EXPECT_TRUE(again.indices().contains(failing));
}

TEST(RecorderFullscreenState, PensHideByLabelAndTheLastShownPenStays)
{
    Fixture f;
    f.floor.setValue(endMs - yearMs);
    const QList<RecorderSeries> four{pen(u"a"_s), pen(u"b"_s), pen(u"sp"_s, true), pen(u"c"_s), pen(u"d"_s)};
    Fetches fetches;
    RecorderFullscreenState state(f.config(four), fetches.starter());
    EXPECT_EQ(state.penIndices(), (QList<int>{0, 1, 3, 4}));
    EXPECT_TRUE(state.rackShown());
    EXPECT_EQ(state.currentPen()->label, u"a"_s);
    EXPECT_FALSE(state.toggle(2)) << "a setpoint series has no chip";
    EXPECT_TRUE(state.toggle(0));
    EXPECT_TRUE(state.toggle(1));
    EXPECT_TRUE(state.toggle(3));
    EXPECT_FALSE(state.toggle(4)) << "the last shown pen refuses";
    QList<bool> visible;
    for (const RecorderSeries &p : state.shownPens())
        visible.append(p.visible);
    EXPECT_EQ(visible, (QList<bool>{false, false, true, false, true}));
    EXPECT_TRUE(state.toggle(1)) << "a hidden pen shows again";
    EXPECT_TRUE(state.toggle(4));

    // The hiding carries over to the pens built from fetched chunks, by label.
    state.start();
    settle();
    state.onViewWindow(double(tileStartMs), double(endMs));
    fetches.answerAll();
    ASSERT_TRUE(state.materialised());
    const QList<RecorderSeries> shown = state.shownPens();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].label, u"flow"_s);
    EXPECT_TRUE(shown[0].visible);

    const struct {
        QList<RecorderSeries> pens;
        bool rack;
        QString current;
    } cases[] = {
        {{pen(u"a"_s), pen(u"b"_s), pen(u"c"_s)}, false, u"a"_s},
        {{pen(u"sp"_s, true), pen(u"a"_s), pen(u"b"_s), pen(u"c"_s)}, false, u"a"_s},
        {{pen(u"sp"_s, true)}, false, u"sp"_s},
    };
    for (const auto &c : cases) {
        RecorderFullscreenState other(f.config(c.pens));
        EXPECT_EQ(other.rackShown(), c.rack) << c.current.toStdString();
        EXPECT_EQ(other.currentPen()->label, c.current);
    }
}

// The appearance changing while the screen is open: the tile's pens and
// those built from fetched chunks (held or landing later) are mapped again
// in the new colours; hidden pens, chunks and the window stay.
TEST(RecorderFullscreenState, ARestyleMapsTheTilesAndTheFetchedPensInTheNewColours)
{
    FieldValues times(true);
    FieldValues flow;
    FieldValues level;
    for (std::int64_t t = tileStartMs; t <= endMs; t += bucket) {
        times.appendNumber(double(t));
        flow.appendNumber(3.0);
        level.appendNumber(7.0);
    }
    const QList<DataFrame> tileFrames{DataFrame({Field(u"time"_s, FieldType::time, times),
                                                 Field(u"level"_s, FieldType::number, level),
                                                 Field(u"flow"_s, FieldType::number, flow)},
                                                u"A"_s, u"A"_s)};
    Panel panel;
    panel.type = u"timeseries"_s;
    const auto makerIn = [&](ds::AppearanceMode mode) {
        return RecorderPenMaker::of(panel, KorvoGrafanaTheme::forAppearance(mode),
                                    ds::FernloColors::forAppearance(mode));
    };
    const RecorderPenMaker dark = makerIn(ds::AppearanceMode::dark);
    const RecorderPenMaker light = makerIn(ds::AppearanceMode::light);
    ASSERT_NE(dark.defaultColor, light.defaultColor);

    Fixture f;
    f.floor.setValue(endMs - yearMs);
    RecorderFullscreen config = f.config(dark.pensOf(tileFrames));
    config.maker = dark;
    config.frames = tileFrames;
    config.panSource->materialise = [dark](const QList<DataFrame> &frames) { return dark.pensOf(frames); };
    Fetches fetches;
    RecorderFullscreenState state(std::move(config), fetches.starter());
    int changes = 0;
    state.setOnChanged([&] { ++changes; });
    ASSERT_TRUE(state.toggle(0));
    state.start();
    settle();
    state.onViewWindow(double(tileStartMs), double(endMs));
    fetches.answerAll();
    ASSERT_TRUE(state.materialised());
    ASSERT_EQ(state.materialised()->front().lastColor, dark.defaultColor);
    const std::shared_ptr<const PanBuffer> buffer = state.buffer();
    const std::size_t asked = fetches.asked.size();

    const int before = changes;
    EXPECT_TRUE(state.restyle(ds::FernloColors::light()));
    EXPECT_GT(changes, before);
    const QList<RecorderSeries> expected = light.pensOf(tileFrames);
    ASSERT_EQ(state.config().series.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(state.config().series[i].color, expected[i].color) << i;
        EXPECT_EQ(state.config().series[i].lastColor, expected[i].lastColor) << i;
    }
    EXPECT_EQ(state.currentPen()->lastColor, light.defaultColor);
    const auto fetchedInLight = [&] {
        ASSERT_TRUE(state.materialised());
        for (const RecorderSeries &p : *state.materialised()) {
            EXPECT_EQ(p.color, light.ramp.front());
            EXPECT_EQ(p.lastColor, light.defaultColor);
        }
    };
    fetchedInLight();
    EXPECT_EQ(state.hidden(), (QSet<int>{0}));
    QList<bool> visible;
    for (const RecorderSeries &p : state.shownPens())
        visible.append(p.visible);
    EXPECT_EQ(visible, (QList<bool>{true})) << "only flow was fetched, and it is shown";
    EXPECT_EQ(state.buffer(), buffer);
    EXPECT_EQ(fetches.asked.size(), asked);
    EXPECT_FALSE(state.restyle(ds::FernloColors::light())) << "the same colours change nothing";

    // Chunks landing after the change are mapped in the new colours too.
    state.onViewWindow(double(tileStartMs - 3 * chunkMs), double(endMs - 3 * chunkMs));
    fetches.answerAll();
    EXPECT_GT(fetches.asked.size(), asked);
    fetchedInLight();
}

TEST(RecorderFullscreenState, TheHistoryNoteFollowsTheLoadAndTheWidth)
{
    const auto tracks = [](QStringList labels) {
        QList<RecorderHistoryTrack> out;
        for (const QString &label : labels)
            out.append(RecorderHistoryTrack{label, {}, {}});
        return out;
    };
    Fixture f;
    RecorderFullscreen bare = f.config({pen(u"a"_s)}, false);
    EXPECT_FALSE(RecorderFullscreenState(bare).historyNote(900));

    Promise<QList<RecorderHistoryTrack>> loaded;
    RecorderFullscreen withHistory = bare;
    Future<QList<RecorderHistoryTrack>> answer = loaded.future();
    withHistory.historyLoader = [answer]() -> QCoro::Task<QList<RecorderHistoryTrack>> {
        QList<RecorderHistoryTrack> result = co_await answer;
        co_return result;
    };
    RecorderFullscreenState state(withHistory);
    state.start();
    for (const double width : {200.0, 900.0})
        EXPECT_EQ(state.historyNote(width), u"history…"_s);
    loaded.setValue(tracks({u"30d"_s, u"1y"_s}));
    ASSERT_TRUE(testing::spinUntil([&] { return !state.historyLoading(); }));
    EXPECT_EQ(state.historyNote(520), u"vs 30d · 1y"_s);
    EXPECT_FALSE(state.historyNote(519.5));
    EXPECT_EQ(state.history().size(), 2);

    Promise<QList<RecorderHistoryTrack>> failing;
    Future<QList<RecorderHistoryTrack>> failed = failing.future();
    withHistory.historyLoader = [failed]() -> QCoro::Task<QList<RecorderHistoryTrack>> {
        QList<RecorderHistoryTrack> result = co_await failed;
        co_return result;
    };
    RecorderFullscreenState broken(withHistory);
    broken.start();
    failing.setError(std::make_exception_ptr(std::runtime_error("offline")));
    ASSERT_TRUE(testing::spinUntil([&] { return !broken.historyLoading(); }));
    EXPECT_EQ(broken.historyNote(200), u"history unavailable"_s);
    EXPECT_TRUE(broken.history().isEmpty());

    // Loaded with no track: no note.
    Promise<QList<RecorderHistoryTrack>> none;
    Future<QList<RecorderHistoryTrack>> empty = none.future();
    withHistory.historyLoader = [empty]() -> QCoro::Task<QList<RecorderHistoryTrack>> {
        QList<RecorderHistoryTrack> result = co_await empty;
        co_return result;
    };
    RecorderFullscreenState nothing(withHistory);
    nothing.start();
    none.setValue({});
    ASSERT_TRUE(testing::spinUntil([&] { return !nothing.historyLoading(); }));
    EXPECT_FALSE(nothing.historyNote(900));
}

TEST(RecorderFullscreenState, WithoutPanSourceOrSeedNothingIsFetched)
{
    Fixture f;
    Fetches fetches;
    RecorderFullscreenState plain(f.config({pen(u"a"_s)}, false), fetches.starter());
    plain.start();
    EXPECT_FALSE(plain.domain());
    ASSERT_TRUE(plain.seedWindow()) << "the chart still zooms over the tile's data";
    plain.onViewWindow(double(tileStartMs), double(endMs));
    EXPECT_TRUE(fetches.asked.empty());
    EXPECT_FALSE(plain.buffer());

    // One sample time: no seed, and without a floor no domain and no fetch.
    RecorderFullscreenState single(f.config({pen(u"a"_s, false, endMs, endMs)}), fetches.starter());
    single.start();
    EXPECT_FALSE(single.seedWindow());
    EXPECT_FALSE(single.domain());
    single.onViewWindow(double(endMs - hourMs), double(endMs));
    EXPECT_TRUE(fetches.asked.empty());
    // A floor not before the range's end gives no domain either.
    f.floor.setValue(endMs);
    ASSERT_TRUE(testing::spinUntil([&] { return single.floorMs().has_value(); }));
    EXPECT_FALSE(single.domain());
    EXPECT_TRUE(fetches.asked.empty());
}

// Closing drops the buffer, and fetches that answer afterwards change
// nothing; a changed query keeps what is held and fetches nothing more.
TEST(RecorderFullscreenState, AnswersAfterClosingOrAChangedQueryChangeNothing)
{
    Fixture f;
    f.floor.setValue(endMs - yearMs);
    Fetches fetches;
    int changes = 0;
    auto state = std::make_unique<RecorderFullscreenState>(f.config({pen(u"a"_s)}), fetches.starter());
    state->setOnChanged([&] { ++changes; });
    state->start();
    settle();
    state->onViewWindow(double(tileStartMs), double(endMs));
    ASSERT_FALSE(fetches.asked.empty());
    state->close();
    EXPECT_FALSE(state->buffer());
    EXPECT_FALSE(state->domain());
    const int before = changes;
    const int made = *f.materialisations;
    fetches.answerAll();
    state.reset();
    EXPECT_EQ(changes, before);
    EXPECT_EQ(*f.materialisations, made);

    Fetches second;
    RecorderFullscreenState open(f.config({pen(u"a"_s)}), second.starter());
    open.start();
    settle();
    open.onViewWindow(double(tileStartMs), double(endMs));
    // The first answer lands; then the query changes with the rest still out.
    PanChunkQueue::Done first = std::exchange(second.asked[0].done, nullptr);
    const PanChunkSpan span = second.asked[0].request;
    first({chunkFrames(span.startMs, span.endMs), {}});
    const std::size_t asked = second.asked.size();
    open.stopFetching();
    EXPECT_TRUE(open.fetchingStopped());
    second.answerAll();
    EXPECT_EQ(open.buffer()->chunks().size(), 1u) << "answers still out are dropped";
    ASSERT_TRUE(open.materialised());
    open.onViewWindow(double(tileStartMs - 24 * hourMs), double(endMs - 24 * hourMs));
    EXPECT_EQ(second.asked.size(), asked) << "nothing more is fetched";
    ASSERT_TRUE(open.domain()) << "the held ground stays reachable";
}

// Two fields share the display name "value": hiding one hides that pen only,
// in the tile's pens and in those built from fetched chunks, and the other
// can never be hidden as well, so a chip never reads as shown over a hidden trace.
TEST(RecorderFullscreenState, PensWithTheSameLabelHideOneByOne)
{
    Fixture f;
    f.floor.setValue(endMs - yearMs);
    RecorderFullscreen config = f.config({pen(u"value"_s), pen(u"value"_s)});
    // Each chunk maps to two pens named "value", as the tile's frames do.
    config.panSource->materialise = [](const QList<DataFrame> &frames) {
        QList<RecorderSeries> pens;
        for (const DataFrame &frame : frames) {
            std::vector<RecorderPoint> points;
            for (qsizetype i = 0; i < frame.fields()[0].values().size(); ++i)
                points.push_back(RecorderPoint{std::int64_t(frame.fields()[0].values().number(i)), 2.0});
            RecorderSeries p;
            p.label = u"value"_s;
            p.points = RecorderPoints(points);
            pens.append(p);
            pens.append(p);
        }
        return pens;
    };
    Fetches fetches;
    RecorderFullscreenState state(std::move(config), fetches.starter());
    const auto visible = [&] {
        QList<bool> out;
        for (const RecorderSeries &p : state.shownPens())
            out.append(p.visible);
        return out;
    };
    ASSERT_TRUE(state.toggle(0));
    EXPECT_EQ(visible(), (QList<bool>{false, true}));
    EXPECT_FALSE(state.toggle(1)) << "the last shown pen stays";
    EXPECT_EQ(visible(), (QList<bool>{false, true}));

    state.start();
    settle();
    state.onViewWindow(double(tileStartMs), double(endMs));
    fetches.answerAll();
    ASSERT_TRUE(state.materialised());
    EXPECT_EQ(visible(), (QList<bool>{false, true})) << "the same pen stays hidden after chunks land";
    ASSERT_TRUE(state.toggle(0));
    ASSERT_TRUE(state.toggle(1));
    EXPECT_EQ(visible(), (QList<bool>{true, false}));
}

// The tile's own window is ground the chart has: offline it draws the
// tile's line whole; with a chunk inside it failing and the others landing,
// the tile's samples fill that chunk's stretch, so nothing is bridged or lost.
TEST(RecorderFullscreenState, ScenarioTheTilesWindowStaysDrawnWhenChunksFail)
{
    // The tile's frame: the flow over its last six hours, a value 1 a minute.
    FieldValues times(true);
    FieldValues values;
    for (std::int64_t t = tileStartMs; t <= endMs; t += bucket) {
        times.appendNumber(double(t));
        values.appendNumber(1.0);
    }
    const QList<DataFrame> tileFrames{
        DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"flow"_s, FieldType::number, values)}, u"flow"_s,
                  u"A"_s)};
    const PanChunkGeometry geometry = recorderTileChunkGeometry(bucket);
    const std::int64_t failing = geometry.chunkIndexAt(tileStartMs + 3 * hourMs);

    for (const bool someLand : {false, true}) {
        SCOPED_TRACE(someLand ? "one chunk fails" : "offline");
        Fixture f;
        f.floor.setValue(endMs - yearMs);
        RecorderFullscreen config = f.config({pen(u"flow"_s)});
        config.frames = tileFrames;
        config.panSource->materialise = [](const QList<DataFrame> &frames) {
            QList<RecorderSeries> pens;
            for (const DataFrame &frame : frames) {
                std::vector<RecorderPoint> points;
                for (qsizetype i = 0; i < frame.fields()[0].values().size(); ++i)
                    points.push_back(RecorderPoint{std::int64_t(frame.fields()[0].values().number(i)),
                                                   frame.fields()[1].values().number(i)});
                RecorderSeries p;
                p.label = frame.name().value_or(QString());
                p.points = RecorderPoints(std::move(points));
                pens.append(p);
            }
            return pens;
        };
        Fetches fetches;
        RecorderFullscreenState state(std::move(config), fetches.starter());
        state.start();
        settle();
        const std::optional<PanDomain> opened = state.domain();
        ASSERT_TRUE(opened);
        for (const std::int64_t t : {tileStartMs, tileStartMs + hourMs, endMs})
            EXPECT_TRUE(opened->containsInstant(double(t))) << t;
        EXPECT_TRUE(opened->covers(double(tileStartMs), double(endMs)));

        state.onViewWindow(double(tileStartMs), double(endMs));
        fetches.answerAll([&](std::int64_t index) { return !someLand || index == failing; });
        const std::optional<PanDomain> domain = state.domain();
        ASSERT_TRUE(domain);
        EXPECT_TRUE(domain->covers(double(tileStartMs), double(endMs)));
        EXPECT_FALSE(state.buffer()->coverage().containsInstant(tileStartMs + 3 * hourMs))
            << "the failed chunk is not held";
        const QList<RecorderSeries> pens = state.shownPens();
        ASSERT_EQ(pens.size(), 1);
        // Every minute of the tile's window has its sample: from the tile
        // (value 1) where no chunk is held, from the chunks (2) elsewhere.
        std::set<std::int64_t> seen;
        std::int64_t previous = std::numeric_limits<std::int64_t>::min();
        for (const RecorderPoint &p : pens[0].points) {
            EXPECT_GT(p.timeMs, previous) << "ascending, nothing twice";
            previous = p.timeMs;
            seen.insert(p.timeMs);
            const bool inFailed = geometry.chunkIndexAt(p.timeMs) == failing;
            if (someLand && p.timeMs >= tileStartMs && p.timeMs <= endMs) {
                EXPECT_EQ(p.value, inFailed ? 1.0 : 2.0) << p.timeMs;
            }
        }
        for (std::int64_t t = tileStartMs; t <= endMs; t += bucket)
            EXPECT_TRUE(seen.contains(t)) << t;
    }
}

} // namespace
} // namespace korvo
