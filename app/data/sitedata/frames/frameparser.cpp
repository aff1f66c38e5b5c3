/*
 * Turns a query answer into data frames, trying the one-pass reader first and falling back to a
 * full DOM parse when that reader declines. On the DOM path, framesFromDom walks the results,
 * readFrame builds each frame from its schema and data, and appendCellFromDom stores the cells. A
 * member of the wrong type ends the walk with FrameTypeError, and a result carrying an error ends
 * it with ApiException, so a caller gets the complete list or an exception. Parsers are kept
 * between calls to reuse their buffers, except in parseFramesValidating.
 */
#include "data/sitedata/frames/frameparser.h"

#include "data/sitedata/frames/domframes.h"
#include "data/sitedata/frames/ondemandframes.h"

#include "core/network/appexception.h"

#include <simdjson.h>

namespace korvo {

namespace {

// The validating reader: a full DOM parse, then a walk over the elements. It
// gives the verdict on every answer the one-pass reader declines.
namespace dom = simdjson::dom;

[[noreturn]] void fail(const char *what)
{
    throw FrameTypeError(what);
}

// An optional member: absent and null both read as absent.
bool findMember(const dom::object &object, std::string_view key, dom::element &out)
{
    // On false, out must not be used: it is either unset, left from an earlier lookup, or a null
    // element.
    if (object.at_key(key).get(out) != simdjson::SUCCESS)
        return false;
    return !out.is_null();
}

dom::object asObject(const dom::element &value, const char *what)
{
    dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        fail(what);
    return object;
}

dom::array asArray(const dom::element &value, const char *what)
{
    dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS)
        fail(what);
    return array;
}

QString toQString(std::string_view text)
{
    // Copies the text, which matters because the view points into memory the parser overwrites on
    // its next parse.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString asString(const dom::element &value, const char *what)
{
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS)
        fail(what);
    return toQString(text);
}

// The text of an "error" member: a string as itself, anything else as JSON.
QString errorText(const dom::element &value)
{
    std::string_view text;
    if (value.get_string().get(text) == simdjson::SUCCESS)
        return toQString(text);
    return QString::fromStdString(simdjson::minify(value));
}

void readColumn(const dom::element &column, FieldValues &values)
{
    const dom::array cells = asArray(column, "a column is not a list");
    values.reserve(cells.size());
    for (const dom::element cell : cells)
        appendCellFromDom(cell, values);
}

// A description without a type keeps other, and one without a name keeps a null string.
struct Description {
    QString name;
    FieldType type = FieldType::other;
};

// Reads the schema before the data, whatever their order in the JSON, because a column must know
// whether it holds times before its first cell is appended. Without a schema the frame has no
// fields, even if data is present.
DataFrame readFrame(const dom::element &frameValue, const QString &entryKey)
{
    const dom::object frame = asObject(frameValue, "a frame is not an object");
    QList<Description> descriptions;
    std::optional<QString> refId;
    dom::element member;
    if (findMember(frame, "schema", member)) {
        const dom::object schema = asObject(member, "a frame's schema is not an object");
        dom::element part;
        if (findMember(schema, "refId", part))
            refId = asString(part, "a frame's refId is not a string");
        if (findMember(schema, "fields", part)) {
            for (const dom::element fieldValue : asArray(part, "a frame's fields are not a list")) {
                const dom::object field = asObject(fieldValue, "a field description is not an object");
                Description description;
                dom::element item;
                if (findMember(field, "name", item))
                    description.name = asString(item, "a field name is not a string");
                if (findMember(field, "type", item)) {
                    std::string_view type;
                    if (item.get_string().get(type) != simdjson::SUCCESS)
                        fail("a field type is not a string");
                    description.type = fieldTypeFromName(type);
                }
                descriptions.append(std::move(description));
            }
        }
    }

    QList<FieldValues> columns;
    columns.reserve(descriptions.size());
    for (const Description &description : descriptions)
        columns.append(FieldValues(description.type == FieldType::time));
    if (findMember(frame, "data", member)) {
        const dom::object data = asObject(member, "a frame's data is not an object");
        dom::element list;
        if (findMember(data, "values", list)) {
            qsizetype index = 0;
            for (const dom::element column : asArray(list, "a frame's values are not a list")) {
                // Columns pair with descriptions by position. With two descriptions and three
                // columns, the third is checked to be a list and then dropped; with two
                // descriptions and one column, the second field stays empty.
                if (index < columns.size())
                    readColumn(column, columns[index]);
                else
                    (void)asArray(column, "a column is not a list");
                ++index;
            }
        }
    }

    QList<Field> fields;
    fields.reserve(descriptions.size());
    for (qsizetype i = 0; i < descriptions.size(); ++i)
        fields.append(Field(std::move(descriptions[i].name), descriptions[i].type, std::move(columns[i])));
    // The key of the result entry stands in when the schema has no refId or a null one. An empty
    // refId string counts as present and is kept.
    return DataFrame(std::move(fields), std::nullopt, refId ? std::move(refId) : std::optional<QString>(entryKey));
}

} // namespace

void appendCellFromDom(const dom::element &cell, FieldValues &values)
{
    // The switch on type() is what makes the value_unsafe calls valid, since each getter matches
    // the type just tested.
    switch (cell.type()) {
    case dom::element_type::INT64:
        // Numbers are stored as doubles, so integers beyond 2^53 may round: 9007199254740993
        // becomes 9007199254740992.
        values.appendNumber(static_cast<double>(cell.get_int64().value_unsafe()));
        break;
    case dom::element_type::UINT64:
        // simdjson reports UINT64 for integers too large for int64, so in a time column these land
        // in numbers rather than times.
        values.appendNumber(static_cast<double>(cell.get_uint64().value_unsafe()));
        break;
    case dom::element_type::DOUBLE:
        values.appendNumber(cell.get_double().value_unsafe());
        break;
    case dom::element_type::STRING:
        values.appendString(toQString(cell.get_string().value_unsafe()));
        break;
    case dom::element_type::BOOL:
        values.appendBoolean(cell.get_bool().value_unsafe());
        break;
    case dom::element_type::NULL_VALUE:
        values.appendNull();
        break;
    case dom::element_type::ARRAY:
    case dom::element_type::OBJECT:
        values.appendOther(toQString(simdjson::minify(cell)));
        break;
    }
}

QList<DataFrame> framesFromDom(const dom::element &document)
{
    const dom::object root = asObject(document, "the answer is not an object");
    QList<DataFrame> frames;
    dom::element resultsValue;
    // Absent or null results give an empty list, not an error.
    if (!findMember(root, "results", resultsValue))
        return frames;
    for (const dom::key_value_pair entry : asObject(resultsValue, "results is not an object")) {
        const dom::object result = asObject(entry.value, "a result is not an object");
        dom::element member;
        // Looked up directly rather than through findMember, so a null error also throws, with the
        // text "null". Frames already read from earlier entries are discarded by the throw.
        if (result.at_key("error").get(member) == simdjson::SUCCESS)
            throw ApiException(errorText(member), QStringLiteral("/api/ds/query"));
        if (!findMember(result, "frames", member))
            continue;
        // The result's key is copied once and passed to each of its frames as the fallback refId.
        const QString key = toQString(entry.key);
        for (const dom::element frame : asArray(member, "frames is not a list"))
            frames.append(readFrame(frame, key));
    }
    return frames;
}

namespace {

QList<DataFrame> readValidating(dom::parser &parser, const QByteArray &answer)
{
    dom::element document;
    // The document lives in the parser's memory and is valid until that parser's next parse or its
    // destruction; the frames are built before either can happen.
    if (parser.parse(answer.constData(), static_cast<std::size_t>(answer.size())).get(document) != simdjson::SUCCESS)
        fail("not JSON");
    return framesFromDom(document);
}

} // namespace

struct FrameParser::Impl {
    OnDemandFrameReader onDemand;
    dom::parser parser;

    QList<DataFrame> parse(const QByteArray &answer)
    {
        QList<DataFrame> frames;
        // When the reader returns false, anything it put in the local list is dropped and the
        // answer is read again from the start, so the two readers' frames never mix.
        if (onDemand.read(answer, frames))
            return frames;
        return readValidating(parser, answer);
    }
};

FrameParser::FrameParser()
    : m_impl(std::make_unique<Impl>())
{
}

// Defined here, where Impl is complete, because destroying a unique_ptr needs the full type.
FrameParser::~FrameParser() = default;

// Each call reuses the parser state in Impl, so one FrameParser must not serve two threads at
// once.
QList<DataFrame> FrameParser::parse(const QByteArray &answer)
{
    return m_impl->parse(answer);
}

QList<DataFrame> parseGrafanaFrames(const QByteArray &answer)
{
    // One parser per thread lets callers on different threads run without locking; its buffers
    // stay allocated until the thread ends.
    thread_local FrameParser parser;
    return parser.parse(answer);
}

// Skips the one-pass reader, so the result comes from the DOM walk alone; the local parser frees
// its buffers on return.
QList<DataFrame> parseFramesValidating(const QByteArray &answer)
{
    dom::parser parser;
    return readValidating(parser, answer);
}

} // namespace korvo
