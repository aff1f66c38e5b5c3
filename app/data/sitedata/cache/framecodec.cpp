/*
 * Writes data frames as one compact JSON blob and reads them back. encode() walks frames, fields
 * and cells and appends to a single byte array; decode() parses with simdjson and walks the same
 * levels down, looking members up by key. Member names and the null-for-absent rule are shared by
 * both halves and have to change together. A blob that is no JSON list gives a format error, a
 * member of the wrong type a type error, and a non-finite number an encode error; no partial
 * result is returned.
 */
#include "data/sitedata/cache/framecodec.h"

#include "core/json/modelreaderror.h"
#include "data/sitedata/frames/domframes.h"
#include "data/sitedata/frames/reusedparser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <simdjson.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// QJsonObject sorts its keys, so the blob is written by hand to keep the
// members in their documented order.
void writeString(QByteArray &out, const QString &text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.append('"');
    for (const char c : text.toUtf8()) {
        // Where char is signed, a byte from 0x80 up would be negative, pass the test for control
        // characters and index `hex` out of range. As unsigned, the two bytes of é (c3 a9) are
        // copied as they are.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        default:
            if (u < 0x20) {
                out.append("\\u00");
                out.append(hex[u >> 4]);
                out.append(hex[u & 0xf]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

void writeOptionalString(QByteArray &out, const std::optional<QString> &text)
{
    // Null keeps a missing text apart from an empty one, which is written as "".
    if (text)
        writeString(out, *text);
    else
        out.append("null");
}

void writeNumber(QByteArray &out, double value)
{
    if (!std::isfinite(value))
        throw FrameCodecEncodeError(u"Cannot write the number %1 as JSON"_s.arg(value));
    // Whole numbers from 2^63 up (a 64-bit counter's "no value" among them)
    // would come out as 20-digit integers that no JSON reader takes back as
    // a number; the exponent form reads back as the same double.
    const char format = std::fabs(value) >= 0x1p63 ? 'e' : 'g';
    // The shortest digits that read back as the same double: 0.1 stays 0.1, and 2^63 becomes
    // 9.223372036854776e+18.
    out.append(QByteArray::number(value, format, QLocale::FloatingPointShortest));
}

void writeCell(QByteArray &out, const FieldValues &values, qsizetype row)
{
    switch (values.kind(row)) {
    case CellKind::null:
        out.append("null");
        return;
    case CellKind::string:
        writeString(out, values.string(row));
        return;
    case CellKind::boolean:
        out.append(values.boolean(row) ? "true" : "false");
        return;
    case CellKind::other:
        // Already JSON: a list or an object as it arrived.
        out.append(values.otherJson(row).toUtf8());
        return;
    case CellKind::number:
        // A whole time is written from its 64-bit integer, since a double holds every integer
        // exactly only up to 2^53; a time cell without one takes the ordinary path.
        if (const std::optional<std::int64_t> whole = values.isTimeColumn() ? values.time(row) : std::nullopt)
            out.append(QByteArray::number(static_cast<qint64>(*whole)));
        else
            writeNumber(out, values.number(row));
        return;
    }
}

// QJsonDocument would silently write a non-finite number as null.
void requireFinite(const QJsonValue &value)
{
    if (value.isDouble() && !std::isfinite(value.toDouble()))
        throw FrameCodecEncodeError(u"Cannot write the number %1 as JSON"_s.arg(value.toDouble()));
    // Lists and objects are searched to the bottom, so a NaN inside {"a":[1,NaN]} stops the
    // encoding too.
    if (value.isArray())
        for (const QJsonValue &element : value.toArray())
            requireFinite(element);
    if (value.isObject())
        for (const QJsonValue &member : value.toObject())
            requireFinite(member);
}

void writeField(QByteArray &out, const Field &field)
{
    out.append("{\"name\":");
    writeString(out, field.name());
    out.append(",\"type\":");
    writeString(out, fieldTypeName(field.type()));
    out.append(",\"values\":[");
    const FieldValues &values = field.values();
    for (qsizetype row = 0; row < values.size(); ++row) {
        if (row > 0)
            out.append(',');
        writeCell(out, values, row);
    }
    out.append("],\"config\":");
    if (field.config()) {
        const QJsonObject config = field.config()->toJson();
        // Must come before the document is written, which would hide the number as null.
        // QJsonObject sorts the config's own keys; the field's members around it keep their order.
        requireFinite(config);
        out.append(QJsonDocument(config).toJson(QJsonDocument::Compact));
    } else {
        out.append("null");
    }
    out.append('}');
}

[[noreturn]] void typeError(const char *what)
{
    throw FrameCodecTypeError(QString::fromLatin1(what));
}

namespace dom = simdjson::dom;

QString codecText(std::string_view text)
{
    // Copies the text out of the parser's buffers, so the result can outlive the parse.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An optional member: absent and null both read as absent.
bool codecMember(const dom::object &o, std::string_view key, dom::element &out)
{
    return o.at_key(key).get(out) == simdjson::SUCCESS && !out.is_null();
}

std::optional<QString> codecOptionalText(const dom::object &o, std::string_view key, const char *what)
{
    dom::element value;
    // Missing or null gives nothing, "" gives an empty text, and a number or list throws with
    // `what`.
    if (!codecMember(o, key, value))
        return std::nullopt;
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS)
        typeError(what);
    return codecText(text);
}

// An optional list: absent and null both read as none.
std::optional<dom::array> codecOptionalList(const dom::object &o, std::string_view key, const char *what)
{
    dom::element value;
    if (!codecMember(o, key, value))
        return std::nullopt;
    dom::array list;
    if (value.get_array().get(list) != simdjson::SUCCESS)
        typeError(what);
    return list;
}

Field codecReadField(const dom::object &o)
{
    const QString name = codecOptionalText(o, "name", "A field's \"name\" is not a string").value_or(QString());
    dom::element typeValue;
    FieldType type = FieldType::other;
    if (codecMember(o, "type", typeValue)) {
        std::string_view typeName;
        if (typeValue.get_string().get(typeName) != simdjson::SUCCESS)
            typeError("A field's \"type\" is not a string");
        type = fieldTypeFromName(typeName);
    }

    // The values are told up front whether they form a time column, so the type is read first,
    // wherever it stands in the blob.
    FieldValues values(type == FieldType::time);
    if (const std::optional<dom::array> cells = codecOptionalList(o, "values", "A field's \"values\" is not a list")) {
        // Only a reservation: simdjson's size() stops counting at 0xFFFFFF, while the loop still
        // appends the cells beyond.
        values.reserve(cells->size());
        for (const dom::element cell : *cells)
            appendCellFromDom(cell, values);
    }

    std::optional<FieldConfigDefaults> config;
    dom::element configValue;
    if (codecMember(o, "config", configValue)) {
        if (!configValue.is_object())
            typeError("A field's \"config\" is neither an object nor null");
        // The config passes from simdjson to Qt as text. The object check above is needed because
        // object() would turn a list or a number into an empty object.
        const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(simdjson::minify(configValue))).object();
        try {
            config = FieldConfigDefaults::fromJson(json);
        } catch (const ModelReadError &error) {
            // Reported as a type error like other unreadable members, so callers need not know
            // ModelReadError.
            throw FrameCodecTypeError(u"A field's \"config\" cannot be read: "_s + QString::fromUtf8(error.what()));
        }
    }
    return Field(name, type, std::move(values), std::move(config));
}

DataFrame codecReadFrame(const dom::object &o)
{
    std::optional<QString> refId = codecOptionalText(o, "refId", "A frame's \"refId\" is not a string");
    std::optional<QString> name = codecOptionalText(o, "name", "A frame's \"name\" is not a string");
    QList<Field> fields;
    if (const std::optional<dom::array> list = codecOptionalList(o, "fields", "A frame's \"fields\" is not a list")) {
        for (const dom::element element : *list) {
            dom::object field;
            if (element.get_object().get(field) != simdjson::SUCCESS)
                typeError("A field is not an object");
            fields.append(codecReadField(field));
        }
    }
    // The constructor takes the name before the refId, the reverse of the blob; both have the same
    // type, so a swap would compile.
    return DataFrame(std::move(fields), std::move(name), std::move(refId));
}

} // namespace

QByteArray DataFrameCodec::encode(const QList<DataFrame> &frames)
{
    QByteArray out;
    // A frame with refId A, no name and no fields becomes [{"refId":"A","name":null,"fields":[]}];
    // no frames at all give [].
    out.append('[');
    bool firstFrame = true;
    for (const DataFrame &frame : frames) {
        if (!firstFrame)
            out.append(',');
        firstFrame = false;
        out.append("{\"refId\":");
        writeOptionalString(out, frame.refId());
        out.append(",\"name\":");
        writeOptionalString(out, frame.name());
        out.append(",\"fields\":[");
        bool firstField = true;
        for (const Field &field : frame.fields()) {
            if (!firstField)
                out.append(',');
            firstField = false;
            writeField(out, field);
        }
        out.append("]}");
    }
    out.append(']');
    return out;
}

QList<DataFrame> DataFrameCodec::decode(const QByteArray &text)
{
    // One parser per thread, reused: its buffers are the costly part.
    thread_local dom::parser reused;
    ReusedParser lent(reused);
    dom::parser &parser = lent.parser();
    // Elements are views into the parser's buffers and last until its next parse, so they must not
    // leave this function.
    dom::element document;
    if (const simdjson::error_code error =
            parser.parse(text.constData(), static_cast<std::size_t>(text.size())).get(document);
        error != simdjson::SUCCESS)
        throw FrameCodecFormatError(QString::fromLatin1(simdjson::error_message(error)));
    dom::array list;
    // Valid JSON of another shape, such as {} or 5, is refused here.
    if (document.get_array().get(list) != simdjson::SUCCESS)
        throw FrameCodecFormatError(u"Cache blob is not a list of frames"_s);

    QList<DataFrame> frames;
    frames.reserve(static_cast<qsizetype>(list.size()));
    for (const dom::element element : list) {
        dom::object frame;
        // One bad frame ends the whole decode; frames already read are discarded.
        if (element.get_object().get(frame) != simdjson::SUCCESS)
            typeError("A frame is not an object");
        frames.append(codecReadFrame(frame));
    }
    return frames;
}

} // namespace korvo
