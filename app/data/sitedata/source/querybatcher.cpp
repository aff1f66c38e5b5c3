#include "data/sitedata/source/querybatcher.h"

#include "core/kernel/async.h"
#include "core/kernel/nextturn.h"
#include "core/network/appexception.h"
#include "core/network/canceltoken.h"
#include "data/sitedata/frames/domframes.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/source/queryfailures.h"

#include <QJsonObject>

#include <algorithm>
#include <vector>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

namespace dom = simdjson::dom;

using Entry = QueryBatcher::Entry;

// The entries of one batch request and what ties them to it.
struct Chunk {
    QList<Entry> entries;
    CancelToken token;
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
        body += entries.at(i).body;
    }
    body += "]}";
    return body;
}

[[noreturn]] void malformed(const char *what)
{
    throw FrameTypeError(what);
}

QString textOf(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An optional member: absent and null both read as absent.
bool memberOf(const dom::object &object, std::string_view key, dom::element &out)
{
    return object.at_key(key).get(out) == simdjson::SUCCESS && !out.is_null();
}

// The members that decide whether an element failed, as batchItemFailure reads them.
QJsonObject failureMembers(const dom::object &element)
{
    QJsonObject members;
    dom::element value;
    for (const char *key : {"status", "retryAfterSeconds"}) {
        double number = 0;
        if (memberOf(element, key, value) && value.is_number() && value.get_double().get(number) == simdjson::SUCCESS)
            members.insert(QLatin1String(key), number);
    }
    for (const char *key : {"error", "message"}) {
        std::string_view text;
        if (memberOf(element, key, value) && value.get_string().get(text) == simdjson::SUCCESS)
            members.insert(QLatin1String(key), textOf(text));
    }
    return members;
}

// One element of the answer as its entry's result; throws its failure.
QueryResult readElement(const dom::element *element)
{
    if (!element || element->is_null())
        throw ApiException(u"batch result missing"_s, u"/ds/batch"_s);
    dom::object object;
    if (element->get_object().get(object) != simdjson::SUCCESS)
        malformed("a batch result is not an object");
    if (const std::exception_ptr failure = batchItemFailure(failureMembers(object)))
        std::rethrow_exception(failure);

    QueryResult result;
    dom::element member;
    if (memberOf(object, "cacheKey", member)) {
        std::string_view key;
        if (member.get_string().get(key) != simdjson::SUCCESS)
            malformed("a batch result's cacheKey is not a string");
        result.cacheKey = textOf(key);
    }
    if (memberOf(object, "response", member))
        result.frames = framesFromDom(member);
    return result;
}

// Settles every entry not settled yet from the answer, each by its own
// element: a bad element fails its entry alone. Throws only when the answer
// as a whole cannot be read.
void settleFromAnswer(QList<Entry> &entries, const QByteArray &body)
{
    thread_local dom::parser parser;
    std::vector<dom::element> results;
    if (!body.trimmed().isEmpty()) {
        dom::element document;
        if (parser.parse(body.constData(), static_cast<std::size_t>(body.size())).get(document) != simdjson::SUCCESS)
            malformed("the batch answer is not JSON");
        dom::object root;
        if (document.get_object().get(root) != simdjson::SUCCESS)
            malformed("the batch answer is not an object");
        dom::element list;
        if (memberOf(root, "results", list)) {
            dom::array array;
            if (list.get_array().get(array) != simdjson::SUCCESS)
                malformed("the batch answer's results are not a list");
            results.reserve(array.size());
            for (const dom::element element : array)
                results.push_back(element);
        }
    }
    for (qsizetype j = 0; j < entries.size(); ++j) {
        Entry &entry = entries[j];
        if (entry.result.isSettled())
            continue;
        try {
            const auto index = static_cast<std::size_t>(j);
            entry.result.setValue(readElement(index < results.size() ? &results[index] : nullptr));
        } catch (...) {
            entry.result.setError(std::current_exception());
        }
    }
}

QCoro::Task<> sendChunk(std::shared_ptr<HttpClient> client, std::shared_ptr<Chunk> chunk)
{
    RequestOptions options;
    options.method = QByteArrayLiteral("POST");
    options.path = u"/ds/batch"_s;
    options.body = batchBody(chunk->entries);
    options.headers.set(u"Content-Type"_s, u"application/json"_s);
    HttpTimeouts timeouts = client->timeouts();
    timeouts.receiveMs = QueryBatcher::receiveTimeoutMs;
    options.timeouts = timeouts;
    options.cancelToken = chunk->token;
    // The panel data pipeline decides about retries.
    options.setNoRetry();

    std::exception_ptr failure;
    try {
        const HttpResponse response = co_await client->send(std::move(options));
        settleFromAnswer(chunk->entries, response.body);
    } catch (const HttpFailure &error) {
        failure = queryFailureFromHttp(error);
        if (!failure)
            failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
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
    if (cancel && cancel->isCancelled())
        return Future<QueryResult>::failed(std::make_exception_ptr(QueryCancelledException()));
    Entry entry{std::move(body), std::move(cancel), Promise<QueryResult>()};
    Future<QueryResult> result = entry.result.future();
    m_pending.append(std::move(entry));
    if (!m_scheduled) {
        m_scheduled = true;
        nextTurn(nullptr, [self = shared_from_this()] { self->flush(); });
    }
    return result;
}

void QueryBatcher::flush()
{
    m_scheduled = false;
    QList<Entry> live;
    for (Entry &entry : std::exchange(m_pending, {})) {
        if (entry.cancel && entry.cancel->isCancelled())
            settleCancelled(entry);
        else
            live.append(std::move(entry));
    }
    for (qsizetype start = 0; start < live.size(); start += maxChunkSize) {
        auto chunk = std::make_shared<Chunk>();
        chunk->entries = live.mid(start, maxChunkSize);
        for (qsizetype j = 0; j < chunk->entries.size(); ++j) {
            const std::optional<QueryCancel> &cancel = chunk->entries.at(j).cancel;
            if (!cancel)
                continue;
            chunk->registrations.push_back(cancel->onCancel([weak = std::weak_ptr<Chunk>(chunk), j] {
                if (const auto held = weak.lock())
                    cancelInFlight(*held, j);
            }));
        }
        fireAndForget(sendChunk(m_client, chunk), u"query"_s);
    }
}

} // namespace korvo
