// The JSON codec: any JSON text, and objects that keep their written order.
#include "harness.h"

#include "core/network/jsontext.h"
#include "domain/entities/orderedjsonobject.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace korvo::fuzz {

namespace {

void checkOrdered(const OrderedJsonObject &object, const QJsonObject &reference, int depth)
{
    require(object.toJsonObject() == reference, "ordered object differs from the JSON reader's");
    const QStringList keys = object.keys();
    require(keys.size() == reference.size(), "ordered object has a key twice or misses one");
    if (depth > 8)
        return;
    for (const QString &key : keys) {
        const QJsonValue value = reference.value(key);
        const std::optional<OrderedJsonObject> inner = object.object(key);
        require(inner.has_value() == value.isObject(), "nested object not read as one");
        if (inner)
            checkOrdered(*inner, value.toObject(), depth + 1);
    }
}

// Qt 6.4's JSON reader drops a U+FEFF that starts a string (raw or escaped),
// and a key that starts with one can then not be looked up: such inputs are
// read, but not compared with the reader's answer.
bool startsAStringWithByteOrderMark(const QByteArray &text)
{
    return text.indexOf("\xEF\xBB\xBF", 1) >= 0 || text.toLower().contains("\\ufeff");
}

} // namespace

int jsonCodec(const uint8_t *data, size_t size)
{
    const QByteArray text = bytes(data, size);
    const bool comparable = !startsAStringWithByteOrderMark(text);
    if (const std::optional<QJsonValue> value = parseJson(text); value && comparable) {
        require(parseJson(compactJson(*value)) == value, "compact text does not read back");
        require(parseJson(indentedJson(*value).toUtf8()) == value, "indented text does not read back");
    }
    const std::optional<OrderedJsonObject> ordered = OrderedJsonObject::fromJson(text);
    const QJsonDocument document = QJsonDocument::fromJson(text);
    require(ordered.has_value() == document.isObject(), "ordered object and JSON reader disagree on validity");
    if (ordered && comparable)
        checkOrdered(*ordered, document.object(), 0);
    return 0;
}

} // namespace korvo::fuzz
