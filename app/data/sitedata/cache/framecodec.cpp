#include "data/sitedata/cache/framecodec.h"

#include "data/sitedata/model/modelreaderror.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>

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
    if (text)
        writeString(out, *text);
    else
        out.append("null");
}

void writeNumber(QByteArray &out, double value)
{
    if (!std::isfinite(value))
        throw FrameCodecEncodeError(u"Cannot write the number %1 as JSON"_s.arg(value));
    out.append(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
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
    case CellKind::number:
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

std::optional<QString> optionalText(const QJsonObject &o, QLatin1StringView key, const char *what)
{
    const QJsonValue value = o.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        typeError(what);
    return value.toString();
}

QJsonArray optionalList(const QJsonObject &o, QLatin1StringView key, const char *what)
{
    const QJsonValue value = o.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        typeError(what);
    return value.toArray();
}

Field readField(const QJsonObject &o)
{
    const QString name = optionalText(o, "name"_L1, "A field's \"name\" is not a string").value_or(QString());
    const std::optional<QString> typeName = optionalText(o, "type"_L1, "A field's \"type\" is not a string");
    const FieldType type = typeName ? fieldTypeFromName(typeName->toStdString()) : FieldType::other;

    const QJsonArray cells = optionalList(o, "values"_L1, "A field's \"values\" is not a list");
    FieldValues values(type == FieldType::time);
    values.reserve(static_cast<std::size_t>(cells.size()));
    for (const QJsonValue &cell : cells) {
        if (cell.isNull())
            values.appendNull();
        else if (cell.isDouble())
            values.appendNumber(cell.toDouble());
        else if (cell.isString())
            values.appendString(cell.toString());
        else if (cell.isBool())
            values.appendBoolean(cell.toBool());
        else
            typeError("A field's value is neither a number, a string, a boolean nor null");
    }

    std::optional<FieldConfigDefaults> config;
    const QJsonValue configValue = o.value("config"_L1);
    if (configValue.isObject()) {
        try {
            config = FieldConfigDefaults::fromJson(configValue.toObject());
        } catch (const ModelReadError &error) {
            throw FrameCodecTypeError(u"A field's \"config\" cannot be read: "_s + QString::fromUtf8(error.what()));
        }
    } else if (!configValue.isUndefined() && !configValue.isNull()) {
        typeError("A field's \"config\" is neither an object nor null");
    }
    return Field(name, type, std::move(values), std::move(config));
}

DataFrame readFrame(const QJsonObject &o)
{
    std::optional<QString> refId = optionalText(o, "refId"_L1, "A frame's \"refId\" is not a string");
    std::optional<QString> name = optionalText(o, "name"_L1, "A frame's \"name\" is not a string");
    QList<Field> fields;
    for (const QJsonValue &element : optionalList(o, "fields"_L1, "A frame's \"fields\" is not a list")) {
        if (!element.isObject())
            typeError("A field is not an object");
        fields.append(readField(element.toObject()));
    }
    return DataFrame(std::move(fields), std::move(name), std::move(refId));
}

} // namespace

QByteArray DataFrameCodec::encode(const QList<DataFrame> &frames)
{
    QByteArray out;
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
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw FrameCodecFormatError(parseError.errorString());
    if (!document.isArray())
        throw FrameCodecFormatError(u"Cache blob is not a list of frames"_s);

    QList<DataFrame> frames;
    for (const QJsonValue &element : document.array()) {
        if (!element.isObject())
            typeError("A frame is not an object");
        frames.append(readFrame(element.toObject()));
    }
    return frames;
}

} // namespace korvo
