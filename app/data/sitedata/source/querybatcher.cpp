/*
 * Gathers queries, sends them in shared requests and settles each caller's promise. enqueue()
 * stores an entry and schedules one flush(), which drops cancelled entries, cuts the rest into
 * chunks and starts sendChunk for each. While a request is out, a cancelled entry is settled by
 * cancelInFlight, and settleFromAnswer later passes over it. The chunk is the state they share:
 * the sending coroutine owns it, and the cancel callbacks hold it weakly.
 */
#include "data/sitedata/source/querybatcher.h"

#include "core/kernel/async.h"
#include "core/kernel/nextturn.h"
#include "core/network/canceltoken.h"
#include "data/sitedata/source/batchanswer.h"
#include "data/sitedata/source/queryfailures.h"

#include <algorithm>
#include <vector>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

using Entry = QueryBatcher::Entry;

// The entries of one batch request and what ties them to it.
struct Chunk {
    // The order is fixed once the chunk is built: position j names the request in the body, the
    // element of the answer and the index held by the cancel callback.
    QList<Entry> entries;
    CancelToken token;
    // Kept until the entries are settled, then cleared by sendChunk.
    std::vector<QueryCancel::Registration> registrations;
};

void settleCancelled(Entry &entry)
{
    entry.result.setError(std::make_exception_ptr(QueryCancelledException()));
}

// An entry's handle was cancelled while its request is out: it fails now,
// and the request goes once no entry of it is wanted any more.
void cancelInFlight(Chunk &chunk, qsizetype index)
{
    settleCancelled(chunk.entries[index]);
    // An entry without a cancel handle counts as wanted. With three entries, two of them cancelled
    // and the third without a handle, the request runs to its end.
    const bool allCancelled = std::all_of(chunk.entries.cbegin(), chunk.entries.cend(), [](const Entry &entry) {
        return entry.cancel && entry.cancel->isCancelled();
    });
    if (allCancelled && !chunk.token.isCancelled())
        chunk.token.cancel(u"Every query of the batch was cancelled"_s);
}

QByteArray batchBody(const QList<Entry> &entries)
{
    QByteArray body = R"({"requests":[)";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            body += ',';
        // Each body is JSON text already and goes in unchanged, giving {"requests":[{…},{…}]}.
        body += entries.at(i).body;
    }
    body += "]}";
    return body;
}

// Settles every entry not settled yet by its own element of the answer.
void settleFromAnswer(QList<Entry> &entries, const QByteArray &body)
{
    // Taken when the answer is in, so entries cancelled during the wait are neither read nor
    // settled again. If the answer as a whole is unreadable, the exception goes on to sendChunk,
    // which fails the chunk.
    QList<bool> wanted;
    wanted.reserve(entries.size());
    for (const Entry &entry : std::as_const(entries))
        wanted.append(!entry.result.isSettled());
    const QList<std::optional<BatchOutcome>> outcomes = readBatchAnswer(body, wanted);
    for (qsizetype j = 0; j < entries.size(); ++j) {
        if (!outcomes.at(j))
            continue;
        if (const auto *result = std::get_if<QueryResult>(&*outcomes.at(j)))
            entries[j].result.setValue(*result);
        else
            entries[j].result.setError(std::get<std::exception_ptr>(*outcomes.at(j)));
    }
}

// The pointers are held by value, which keeps the client and the chunk alive while the answer is
// awaited.
QCoro::Task<> sendChunk(std::shared_ptr<HttpClient> client, std::shared_ptr<Chunk> chunk)
{
    RequestOptions options;
    options.method = QByteArrayLiteral("POST");
    options.path = u"/ds/batch"_s;
    options.body = batchBody(chunk->entries);
    options.headers.set(u"Content-Type"_s, u"application/json"_s);
    // Starts from the client's own limits and replaces only the receive limit, with 65 seconds.
    HttpTimeouts timeouts = client->timeouts();
    timeouts.receiveMs = QueryBatcher::receiveTimeoutMs;
    options.timeouts = timeouts;
    options.cancelToken = chunk->token;
    // The panel data pipeline decides about retries.
    options.retry = HttpRetry::off;
    // The answer is read from its bytes (readBatchAnswer).
    options.decodeSuccessBody = false;

    std::exception_ptr failure;
    try {
        const HttpResponse response = co_await client->send(std::move(options));
        settleFromAnswer(chunk->entries, response.body);
    } catch (const HttpFailure &error) {
        // Gives null for what is neither a timeout nor a 4xx answer; the HttpFailure itself is
        // then passed on.
        failure = queryFailureFromHttp(error);
        if (!failure)
            failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // This also reaches entries settled earlier by a cancellation, so it relies on a promise
        // keeping its first outcome.
        for (Entry &entry : chunk->entries)
            entry.result.setError(failure);
    }
    chunk->registrations.clear();
}

} // namespace

QueryBatcher::QueryBatcher(std::shared_ptr<HttpClient> client)
    : m_client(std::move(client))
{
}

Future<QueryResult> QueryBatcher::enqueue(QByteArray body, std::optional<QueryCancel> cancel)
{
    // A handle cancelled beforehand fails at once and takes no place in the batch.
    if (cancel && cancel->isCancelled())
        return Future<QueryResult>::failed(std::make_exception_ptr(QueryCancelledException()));
    Entry entry{std::move(body), std::move(cancel), Promise<QueryResult>()};
    // Taken before the entry, and its promise with it, is moved into the list.
    Future<QueryResult> result = entry.result.future();
    m_pending.append(std::move(entry));
    if (!m_scheduled) {
        m_scheduled = true;
        // The captured pointer keeps the batcher alive until the flush, even if its owner is gone
        // by then.
        nextTurn(nullptr, [self = shared_from_this()] { self->flush(); });
    }
    return result;
}

void QueryBatcher::flush()
{
    // The flag is reset and the list emptied before anything is settled, so a query added in the
    // meantime schedules a flush of its own.
    m_scheduled = false;
    QList<Entry> live;
    for (Entry &entry : std::exchange(m_pending, {})) {
        if (entry.cancel && entry.cancel->isCancelled())
            settleCancelled(entry);
        else
            live.append(std::move(entry));
    }
    // 450 live entries make chunks of 200, 200 and 50; mid() stops at the end of the list.
    for (qsizetype start = 0; start < live.size(); start += maxChunkSize) {
        auto chunk = std::make_shared<Chunk>();
        chunk->entries = live.mid(start, maxChunkSize);
        for (qsizetype j = 0; j < chunk->entries.size(); ++j) {
            const std::optional<QueryCancel> &cancel = chunk->entries.at(j).cancel;
            if (!cancel)
                continue;
            // The chunk holds the registration, so a strong pointer in the callback could keep the
            // chunk alive through itself. j counts within the chunk, not within `live`.
            chunk->registrations.push_back(cancel->onCancel([weak = std::weak_ptr<Chunk>(chunk), j] {
                if (const auto held = weak.lock())
                    cancelInFlight(*held, j);
            }));
        }
        fireAndForget(sendChunk(m_client, chunk), u"query"_s);
    }
}

} // namespace korvo
