/*
 * Turns the body of a batch answer into one outcome per wanted request. readBatchAnswer parses the
 * body with simdjson, gathers the elements of "results" and gives each wanted one to readElement,
 * which returns a result or throws. A throw there becomes that entry's outcome, while a fault in
 * the outer structure goes to the caller. Elements and string views point into the parser's
 * memory, so they are used only while the parser is held.
 */
#include "data/sitedata/source/batchanswer.h"

#include "core/network/appexception.h"
#include "data/sitedata/frames/domframes.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/frames/reusedparser.h"
#include "data/sitedata/source/queryfailures.h"

#include <QJsonObject>

#include <vector>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

namespace dom = simdjson::dom;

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
    // A true return is the only case in which `out` may be used: on a null member it has been
    // written all the same.
    return object.at_key(key).get(out) == simdjson::SUCCESS && !out.is_null();
}

// The members that decide whether an element failed, as batchItemFailure reads them.
QJsonObject failureMembers(const dom::object &element)
{
    QJsonObject members;
    dom::element value;
    // A member of the wrong type is left out, so "status":"504" reads as no status. The integer
    // 504 is stored as the double 504.0, which integerOf turns back into 504.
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
    // Checked before the frames are read, so a failing element reports its own failure even when
    // its "response" is malformed.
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
    // Without a response the element still succeeds, with an empty frame list.
    if (memberOf(object, "response", member))
        result.frames = framesFromDom(member);
    return result;
}

} // namespace

QList<std::optional<BatchOutcome>> readBatchAnswer(const QByteArray &body, const QList<bool> &wanted)
{
    // One parser per thread, reused; nothing here waits, so no other answer
    // is read while this one's elements are in use.
    thread_local dom::parser reused;
    ReusedParser lent(reused);
    dom::parser &parser = lent.parser();
    // Gathered in a vector because the loop below needs access by index, which a simdjson array
    // gives only by walking its elements.
    std::vector<dom::element> results;
    // Parsing an empty text would be an error; skipping it leaves no results, so each wanted entry
    // gets "batch result missing".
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
    // Starts with every outcome empty, and entries that are not wanted stay so.
    QList<std::optional<BatchOutcome>> outcomes(wanted.size());
    for (qsizetype j = 0; j < wanted.size(); ++j) {
        if (!wanted.at(j))
            continue;
        try {
            const auto index = static_cast<std::size_t>(j);
            // With three requests and two elements, request 2 gets a null pointer and so the
            // missing-result failure. Surplus elements are ignored.
            outcomes[j] = readElement(index < results.size() ? &results[index] : nullptr);
        } catch (...) {
            outcomes[j] = std::current_exception();
        }
    }
    return outcomes;
}

} // namespace korvo
