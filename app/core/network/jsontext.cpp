#include "core/network/jsontext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

QByteArray scalarJson(const QJsonValue &value)
{
    // Wrapped in a list, which QJsonDocument can write, then unwrapped.
    const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

void writeIndented(const QJsonValue &value, int depth, QString &out)
{
    const QString inner(2 * (depth + 1), u' ');
    const QString outer(2 * depth, u' ');
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.isEmpty()) {
            out += u"{}"_s;
            return;
        }
        out += u"{\n"_s;
        bool first = true;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!first)
                out += u",\n"_s;
            first = false;
            out += inner + QString::fromUtf8(scalarJson(it.key())) + u": "_s;
            writeIndented(it.value(), depth + 1, out);
        }
        out += u'\n' + outer + u'}';
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        if (array.isEmpty()) {
            out += u"[]"_s;
            return;
        }
        out += u"[\n"_s;
        bool first = true;
        for (const QJsonValue &item : array) {
            if (!first)
                out += u",\n"_s;
            first = false;
            out += inner;
            writeIndented(item, depth + 1, out);
        }
        out += u'\n' + outer + u']';
    } else {
        out += QString::fromUtf8(scalarJson(value));
    }
}

} // namespace

QByteArray compactJson(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isUndefined())
        return QByteArrayLiteral("null");
    return scalarJson(value);
}

QString indentedJson(const QJsonValue &value)
{
    QString out;
    writeIndented(value.isUndefined() ? QJsonValue() : value, 0, out);
    return out;
}

std::optional<QJsonValue> parseJson(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson('[' + text + ']', &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

} // namespace korvo
