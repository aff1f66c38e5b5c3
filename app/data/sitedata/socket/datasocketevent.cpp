/*
 * Turns the text frames of the data socket into typed events and builds the command frames the app
 * sends. tryParse() parses a frame, looks members up by name, and copies what it keeps into Qt
 * types, because simdjson elements point into the parser's own buffers and die with its next
 * parse. The "type" member then picks the branch. Unusable frames give no event, while an
 * "invalidate" frame with mistyped keys throws.
 */
#include "data/sitedata/socket/datasocketevent.h"

#include "data/sitedata/frames/reusedparser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <simdjson.h>

#include <cmath>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

namespace dom = simdjson::dom;

// A member by name; of repeated names the last counts, as in a JSON object
// decoded into a map.
bool datasocketMember(const dom::object &object, std::string_view key, dom::element &out)
{
    // The scan runs to the end instead of stopping at a match: for {"seq":1,"seq":2} the second
    // pass overwrites out with 2. simdjson's own key lookup returns the first match, so it can't
    // replace this loop. Without a match out stays untouched.
    bool found = false;
    for (const dom::key_value_pair member : object) {
        if (member.key == key) {
            out = member.value;
            found = true;
        }
    }
    return found;
}

QString datasocketNumberText(double number)
{
    // Below 1e15 a double holds whole numbers exactly, so the cast loses nothing: 3.0 gives "3",
    // 2.5 takes the line below and gives "2.5". The bound also keeps infinity and huge values away
    // from the cast, which would be undefined for them.
    if (std::trunc(number) == number && std::abs(number) < 1e15)
        return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// A JSON value as text, the way a script would print it; a list or an
// object as compact JSON.
QString datasocketTextForm(const dom::element &value)
{
    switch (value.type()) {
    case dom::element_type::STRING: {
        const std::string_view text = value.get_string().value_unsafe();
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case dom::element_type::INT64:
        // Integers go through double too, so 5 and 5.0 give the same text.
        return datasocketNumberText(static_cast<double>(value.get_int64().value_unsafe()));
    case dom::element_type::UINT64:
        return datasocketNumberText(static_cast<double>(value.get_uint64().value_unsafe()));
    case dom::element_type::DOUBLE:
        return datasocketNumberText(value.get_double().value_unsafe());
    case dom::element_type::BOOL:
        return value.get_bool().value_unsafe() ? u"true"_s : u"false"_s;
    case dom::element_type::NULL_VALUE:
        return u"null"_s;
    case dom::element_type::ARRAY:
    case dom::element_type::OBJECT:
        break;
    }
    return QString::fromStdString(simdjson::minify(value));
}

// The seq as a whole number; none when it is not a number or does not fit.
std::optional<qint64> datasocketSeq(const dom::element &value)
{
    double number = 0;
    // get_double() also converts integers, so the check before it is what matters: a string such
    // as "7" is refused, not converted.
    if (!value.is_number() || value.get_double().get(number) != simdjson::SUCCESS)
        return std::nullopt;
    number = std::trunc(number);
    // The bounds lie just inside the qint64 range (about 9.223e18), which keeps the cast below
    // defined. Fractions were cut toward zero before: 7.9 gives 7.
    if (!std::isfinite(number) || number < -9.2e18 || number > 9.2e18)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

QString DataEvent::toString() const
{
    return u"DataEvent(%1, seq=%2)"_s.arg(key).arg(seq);
}

QString InvalidateEvent::toString() const
{
    return u"InvalidateEvent([%1])"_s.arg(keys.join(u", "_s));
}

QString PingEvent::toString() const
{
    return u"PingEvent()"_s;
}

QString DataSocketEvent::toString() const
{
    return std::visit([](const auto &event) { return event.toString(); }, kind);
}

std::optional<DataSocketEvent> DataSocketEvent::tryParse(const ChannelFrame &raw)
{
    // Binary frames are no JSON object.
    const QString *text = std::get_if<QString>(&raw);
    if (!text)
        return std::nullopt;
    // One parser per thread, reused; everything kept is copied out of it.
    thread_local dom::parser reused;
    ReusedParser lent(reused);
    dom::parser &parser = lent.parser();
    const QByteArray utf8 = text->toUtf8();
    dom::element document;
    if (parser.parse(utf8.constData(), static_cast<std::size_t>(utf8.size())).get(document) != simdjson::SUCCESS)
        return std::nullopt;
    dom::object frame;
    if (document.get_object().get(frame) != simdjson::SUCCESS)
        return std::nullopt;
    dom::element typeValue;
    if (!datasocketMember(frame, "type", typeValue))
        return std::nullopt;
    // A type that is not a string becomes text as well, matches none of the names below and ends
    // as no event.
    const QString type = datasocketTextForm(typeValue);

    if (type == u"data"_s) {
        dom::element keyValue;
        // Null must be caught before the conversion, which would turn it into the non-empty key
        // "null". A numeric key is accepted: 12 becomes "12".
        const QString key = datasocketMember(frame, "key", keyValue) && !keyValue.is_null()
                                ? datasocketTextForm(keyValue)
                                : QString();
        dom::element seqValue;
        const std::optional<qint64> seq =
            datasocketMember(frame, "seq", seqValue) ? datasocketSeq(seqValue) : std::nullopt;
        dom::element response;
        // The order matters: response is filled by the lookup and may be inspected only once that
        // has succeeded.
        if (key.isEmpty() || !seq || !datasocketMember(frame, "response", response) || !response.is_object())
            return std::nullopt;
        // Written back exactly as parsed: member order and repeated names stay.
        return DataSocketEvent{DataEvent{key, *seq, QByteArray::fromStdString(simdjson::minify(response))}};
    }
    if (type == u"invalidate"_s) {
        dom::element keysValue;
        QStringList keys;
        // Absent or null keys still give an event, with an empty list.
        if (datasocketMember(frame, "keys", keysValue) && !keysValue.is_null()) {
            dom::array list;
            if (keysValue.get_array().get(list) != simdjson::SUCCESS)
                throw DataSocketFormatError("an invalidate frame's keys is not a list");
            for (const dom::element one : list) {
                QString key = datasocketTextForm(one);
                // Empty strings are skipped to keep the promise that no key is empty.
                if (!key.isEmpty())
                    keys.append(std::move(key));
            }
        }
        return DataSocketEvent{InvalidateEvent{keys}};
    }
    if (type == u"ping"_s)
        return pingEvent;
    return std::nullopt;
}

QByteArray dataSocketCommand(const QString &type, const QStringList &keys)
{
    // Written by hand: the keys must come as "type", then "keys".
    QJsonArray list;
    for (const QString &key : keys)
        list.append(key);
    // The one-element array lets Qt quote and escape the type; mid() then strips the brackets.
    // ["watch"] has 9 bytes, and the 7 from index 1 are "watch" with its quotes.
    const QByteArray typeJson = QJsonDocument(QJsonArray{type}).toJson(QJsonDocument::Compact);
    return "{\"type\":" + typeJson.mid(1, typeJson.size() - 2)
           + ",\"keys\":" + QJsonDocument(list).toJson(QJsonDocument::Compact) + '}';
}

} // namespace korvo
