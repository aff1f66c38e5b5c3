// Answers of the batch query endpoint, read into one outcome per request.
#include "harness.h"

#include "core/network/appexception.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/source/batchanswer.h"
#include "data/sitedata/source/queryfailures.h"

namespace korvo::fuzz {

namespace {

// A comparable form of one outcome.
QString batchOutcomeText(const std::optional<BatchOutcome> &outcome)
{
    // A missing outcome gets a text too, so the two readings are also compared at the places that
    // hold none.
    if (!outcome)
        return QStringLiteral("none");
    if (const auto *result = std::get_if<QueryResult>(&*outcome)) {
        QString text = result->cacheKey.value_or(QStringLiteral("-"));
        for (const DataFrame &frame : result->frames)
            text += u'|' + frame.toString();
        return text;
    }
    // Rethrowing is how the stored failure's type is found. Handlers are tried in order, so the
    // ApiException one sees just what the two above it did not take.
    try {
        std::rethrow_exception(std::get<std::exception_ptr>(*outcome));
    } catch (const QueryTimeoutException &e) {
        require(e.retryAfter().count() >= 0, "a retry delay is never negative");
        require(!e.message().isEmpty(), "a time-out has a message");
        return e.toString();
    } catch (const QueryRejectedException &e) {
        require(e.status() >= 400 && e.status() <= 499, "a refusal has a 4xx status");
        return e.toString();
    } catch (const ApiException &e) {
        require(e.path() == QStringLiteral("/ds/batch") || e.path() == QStringLiteral("/api/ds/query"),
                "a query failure names the batch or the query path");
        require(!e.message().isEmpty(), "a query failure has a message");
        return e.message();
    } catch (const FrameTypeError &e) {
        return QString::fromUtf8(e.what());
    }
    // Any other failure escapes and aborts the run.
    return QString();
}

} // namespace

// Reads the answer twice with the same flags and compares the outcomes as texts. Texts are needed
// because two exception pointers are equal when they share one exception object, not when their
// contents match.
int batchAnswer(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    // Every other request wanted, and one more request than a short answer holds.
    const QList<bool> wanted{true, true, false, true, true};
    QList<std::optional<BatchOutcome>> outcomes;
    try {
        outcomes = readBatchAnswer(input, wanted);
    } catch (const FrameTypeError &) {
        // A refusal of the answer as a whole ends the run; a failure of a single request arrives
        // as an outcome instead.
        return 0;
    }
    require(outcomes.size() == wanted.size(), "one outcome per request");
    QStringList texts;
    for (qsizetype j = 0; j < outcomes.size(); ++j) {
        // The flag at index 2 is false, so that place has to stay empty while the other four are
        // filled, whatever the answer holds.
        require(outcomes.at(j).has_value() == wanted.at(j), "an outcome exactly for each wanted request");
        texts << batchOutcomeText(outcomes.at(j));
    }
    QStringList again;
    // This read stands outside the try block, so an answer accepted once and refused the second
    // time fails the run.
    for (const auto &outcome : readBatchAnswer(input, wanted))
        again << batchOutcomeText(outcome);
    require(texts == again, "the same answer reads the same outcomes");
    return 0;
}

} // namespace korvo::fuzz
