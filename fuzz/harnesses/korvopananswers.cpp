// The recorder's fetches over a batch answer: the floor, a pan chunk and the
// three comparison windows of a consolidated-query panel, each element of the
// answer serving one of the five requests in the order they go out.
#include "harness.h"

#include "core/errors/stateerror.h"
#include "core/kernel/nextturn.h"
#include "core/network/appexception.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/pipeline/korvopan.h"
#include "data/sitedata/pipeline/korvoquerydata.h"
#include "data/sitedata/source/batchanswer.h"
#include "data/sitedata/source/queryfailures.h"

#include <cmath>
#include <memory>

namespace korvo::fuzz {

namespace {

// Seven days of 86,400,000 ms each. Taken off the floor, it gives the time in the answer that the
// floor was derived from.
constexpr qint64 panWeekMs = 604'800'000;

// Answers each query with the next outcome of the batch answer.
class PanAnswerSource final : public DataSourceProvider {
public:
    // Holds its own list and starts at the first outcome, so a repeated run needs a new source.
    explicit PanAnswerSource(QList<std::optional<BatchOutcome>> outcomes) : m_outcomes(std::move(outcomes)) {}

    Future<Dashboard> getDashboard(const QString &) override
    {
        // The fetches get their dashboard as an argument. Should this failure reach
        // panFailureText, its text check stops the run.
        return Future<Dashboard>::failed(std::make_exception_ptr(StateError(QStringLiteral("not used"))));
    }
    // The arguments are ignored and only the order of calls counts: the floor takes outcome 0, the
    // chunk 1 and the history windows 2 to 4. Reordering the fetches in panFetchAll would give
    // them other outcomes.
    Future<QueryResult> query(const DataSourceRef &, const TemplateValues &, const QList<Target> &, const TimeRange &,
                              const QList<TemplateVariable> &, std::optional<QueryCancel>) override
    {
        require(m_next < m_outcomes.size(), "no more requests than the fetches send");
        const std::optional<BatchOutcome> &outcome = m_outcomes.at(m_next++);
        require(outcome.has_value(), "every request has an outcome");
        if (const auto *result = std::get_if<QueryResult>(&*outcome))
            return Future<QueryResult>::ready(*result);
        // The outcome holds either a result or an exception. The exception is handed on as a
        // failed future, so the fetches meet it where they await the query.
        return Future<QueryResult>::failed(std::get<std::exception_ptr>(*outcome));
    }

private:
    QList<std::optional<BatchOutcome>> m_outcomes;
    qsizetype m_next = 0;
};

// Turns the task into a future and runs pending turns until it settles. The source answers with
// settled futures, so no real waiting is involved, and the limit of five rounds makes a stuck
// fetch fail the check instead of hanging the run.
template<typename T>
Future<T> panSettled(QCoro::Task<T> task)
{
    Future<T> future = Future<T>::fromTask(std::move(task));
    for (int i = 0; i < 5 && !future.isSettled(); ++i)
        runPendingTurns();
    require(future.isSettled(), "a fetch over ready answers settles");
    return future;
}

// A failure the fetches may pass on: the data source's own, or the floor's state errors.
QString panFailureText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const StateError &e) {
        const QString text = QString::fromUtf8(e.what());
        // StateError is also what getDashboard fails with, so the type alone is not enough and the
        // text is compared.
        require(text == QStringLiteral("no history found for this panel"), "the floor fails only for want of history");
        return text;
    } catch (const ApiException &e) {
        return e.message();
    } catch (const QueryTimeoutException &e) {
        return e.toString();
    } catch (const QueryRejectedException &e) {
        return e.toString();
    } catch (const FrameTypeError &e) {
        return QString::fromUtf8(e.what());
    }
    // Any other failure escapes and aborts the run.
    return QString();
}

// Holds the single query "trend", which panPanel binds to by name, so the two names must stay
// equal.
Dashboard panDashboard()
{
    Dashboard dashboard;
    dashboard.uid = QStringLiteral("pumps");
    dashboard.korvo = KorvoSpec{{KorvoQuery{
        QStringLiteral("trend"),
        QStringLiteral("SELECT $__timeGroupAlias(ts, $__interval), tag AS metric, avg(value) AS value, min(value) "
                       "AS min, max(value) AS max FROM readings WHERE $__timeFilter(ts) GROUP BY 1, 2"),
        QStringLiteral("time_series")}}};
    return dashboard;
}

// With a list, the panel is bound to those series and panFetchAll checks the shape of each frame.
// With nullopt, the series checks are skipped.
Panel panPanel(std::optional<QStringList> series)
{
    Panel panel;
    panel.id = 47;
    panel.type = QStringLiteral("timeseries");
    KorvoBinding binding;
    binding.query = QStringLiteral("trend");
    binding.series = std::move(series);
    panel.korvo = binding;
    return panel;
}

// Every fetch of one panel over the answer, as one comparable text.
QString panFetchAll(const QList<std::optional<BatchOutcome>> &outcomes, const Panel &panel)
{
    // One source serves all three fetches, so its position carries on from one to the next. It is
    // made anew per call, because a second run on the same source would ask for a sixth outcome.
    const auto source = std::make_shared<PanAnswerSource>(outcomes);
    const DataSourceRef datasource{QStringLiteral("north-basin-tsdb"), QStringLiteral("grafana-postgresql-datasource")};
    // A fixed instant and not the clock, so two runs over the same answer can be compared.
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(1'765'544'800'000, Qt::UTC);
    QString text;

    const Future<qint64> floor = panSettled(fetchKorvoFloorMs(panDashboard(), datasource, end, panel, source, {}));
    if (floor.hasValue()) {
        // A week past a time the answer holds.
        bool found = false;
        // The floor had a value, so its outcome must be a result. Were it an exception, std::get
        // would throw and end the run.
        const auto &result = std::get<QueryResult>(*outcomes.at(0));
        for (const DataFrame &frame : sliceForPanel(result.frames, *panel.korvo)) {
            for (const Field &field : frame.fields()) {
                // The type test sits in the loop condition, so a field that is not a time is
                // passed over without reading a row.
                for (qsizetype row = 0; field.type() == FieldType::time && row < field.values().size(); ++row) {
                    const double value = field.values().number(row);
                    // The range test comes first because llround has no defined result beyond 64
                    // bits, and it also turns away NaN. A floor of 1,000,000,000,000 looks for a
                    // time of 999,395,200,000.
                    found = found || (std::abs(value) <= 9.0e18 && std::llround(value) == floor.value() - panWeekMs);
                }
            }
        }
        require(found, "the floor is a week past a time of the answer");
        text += QString::number(floor.value());
    } else {
        // Failures join the text as well, so a second run must fail in the same way.
        text += panFailureText(floor.error());
    }

    const Future<std::optional<KorvoPanChunk>> chunk = panSettled(
        fetchKorvoPanChunk(panDashboard(), datasource, 1'765'000'000'000, 1'765'015'480'000, 60'000, panel, source, {}));
    if (chunk.hasValue()) {
        // The future can hold an empty optional, so this must pass before the frames are read.
        require(chunk.value().has_value(), "a windowed panel always has a chunk");
        for (const DataFrame &frame : chunk.value()->frames) {
            text += u'|' + frame.toString();
            if (!panel.korvo->series)
                continue;
            // A series slice: the time, the series and its companions, row for row, no null values.
            require(frame.fields().size() >= 2 && frame.fields().size() <= 4, "a series frame has 2 to 4 fields");
            require(frame.fields()[0].type() == FieldType::time, "a series frame starts with its time");
            // The time column sets the row count that the other fields are measured against. The
            // null check below indexes by it.
            const qsizetype rows = frame.fields()[0].values().size();
            for (const Field &field : frame.fields())
                require(field.values().size() == rows, "a series frame's fields have one row each");
            // Field 1 is the series itself. Nulls in the companion fields after it are not
            // checked.
            for (qsizetype row = 0; row < rows; ++row)
                require(!frame.fields()[1].values().isNull(row), "a series keeps no null value");
        }
    } else {
        text += panFailureText(chunk.error());
    }

    const QDateTime from = end.addSecs(-6 * 3600);
    const TimeRange window{from, end, std::nullopt};
    const Future<QList<KorvoHistoryTrack>> history =
        panSettled(fetchKorvoHistory(panDashboard(), datasource, panel, window, source, {}));
    if (history.hasValue()) {
        const QStringList order{QStringLiteral("30d"), QStringLiteral("6mo"), QStringLiteral("1y")};
        // Starting at -1 makes one comparison do three jobs. An unknown label gives -1 and fails,
        // a repeat or a step back fails, and a left-out window passes, as with 30d then 1y, which
        // gives 0 then 2.
        qsizetype last = -1;
        for (const KorvoHistoryTrack &track : history.value()) {
            const qsizetype at = order.indexOf(track.label);
            require(at > last, "the comparison windows come once each, in order");
            last = at;
            require(!track.frames.isEmpty(), "a window without data is left out");
            require(track.shift.count() > 0, "a window lies before the current one");
            text += u'|' + track.label + QString::number(track.frames.size());
        }
    } else {
        text += panFailureText(history.error());
    }
    return text;
}

} // namespace

int korvoPanAnswers(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    // The floor, the chunk, and the 30d, 6mo and 1y windows.
    const QList<bool> wanted(5, true);
    QList<std::optional<BatchOutcome>> outcomes;
    try {
        outcomes = readBatchAnswer(input, wanted);
    } catch (const FrameTypeError &) {
        // Refusing the answer as a whole is a valid outcome. Exceptions of other types are not
        // caught and end the run.
        return 0;
    }
    require(outcomes.size() == wanted.size(), "one outcome per request");
    for (const auto &panel : {panPanel(QStringList{QStringLiteral("pumps.p1.flow"), QStringLiteral("pumps.p2.flow")}),
                              panPanel(std::nullopt)}) {
        const QString once = panFetchAll(outcomes, panel);
        // Compares frames, labels, counts and failure texts at once, so state left over from the
        // first run would show.
        require(panFetchAll(outcomes, panel) == once, "the same answer fetches the same");
    }
    return 0;
}

} // namespace korvo::fuzz
