/*
 * Converts between QJsonValue and JSON text for values that need not be an object or array.
 * QJsonDocument handles just those two at the top level, so scalars are wrapped in a one-element
 * list on the way out and texts likewise on the way in. Strings take a direct path through
 * jsonString, which turns UTF-16 into escaped UTF-8 itself. The indented form is built by
 * recursion that hands its leaves and keys to the scalar writer.
 */
#include "core/network/jsontext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// The compact list adds exactly one bracket at each end, so cutting the first and last byte leaves
// the value: 5 becomes "[5]", and mid(1, 1) gives "5".
QByteArray scalarJson(const QJsonValue &value)
{
    // Wrapped in a list, which QJsonDocument can write, then unwrapped.
    const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

// Appends the value at the current end of `out`; the caller has already written the indentation
// before it, and no newline follows it. Members sit one level deeper than the closing bracket: at
// depth 1, `inner` is four blanks and `outer` two. Empty objects and arrays stay on one line.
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
            // The key goes through the scalar writer too, which adds its quotes and escapes.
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

QByteArray jsonString(QStringView text)
{
    static constexpr char hex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(text.size() + 2);
    out.append('"');
    const auto escape = [&out](char16_t u) {
        out.append("\\u");
        for (const int shift : {12, 8, 4, 0})
            out.append(hex[(u >> shift) & 0xf]);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        switch (u) {
        case u'"': out.append("\\\""); continue;
        case u'\\': out.append("\\\\"); continue;
        case u'\b': out.append("\\b"); continue;
        case u'\f': out.append("\\f"); continue;
        case u'\n': out.append("\\n"); continue;
        case u'\r': out.append("\\r"); continue;
        case u'\t': out.append("\\t"); continue;
        default: break;
        }
        if (u < 0x20) {
            escape(u);
        } else if (u < 0x80) {
            out.append(static_cast<char>(u));
        } else if (u < 0x800) {
            // Two bytes carry 5 and 6 bits: U+00E9 gives c3 a9.
            out.append(static_cast<char>(0xc0 | (u >> 6)));
            out.append(static_cast<char>(0x80 | (u & 0x3f)));
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // The pair is one character, so ++i consumes its second half here and the loop does
            // not see it again. D83D DE00 is U+1F600, written f0 9f 98 80.
            const char32_t c = QChar::surrogateToUcs4(u, text[++i].unicode());
            out.append(static_cast<char>(0xf0 | (c >> 18)));
            out.append(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.append(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (QChar::isSurrogate(u)) {
            // A lone surrogate has no UTF-8 form: QJsonDocument escapes it.
            escape(u);
        } else {
            // Three bytes carry 4, 6 and 6 bits: U+20AC gives e2 82 ac.
            out.append(static_cast<char>(0xe0 | (u >> 12)));
            out.append(static_cast<char>(0x80 | ((u >> 6) & 0x3f)));
            out.append(static_cast<char>(0x80 | (u & 0x3f)));
        }
    }
    out.append('"');
    return out;
}

QByteArray compactJson(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // An undefined value is written as null, here and in indentedJson.
    if (value.isUndefined())
        return QByteArrayLiteral("null");
    if (value.isString())
        return jsonString(value.toString());
    return scalarJson(value);
}

QString indentedJson(const QJsonValue &value)
{
    QString out;
    writeIndented(value.isUndefined() ? QJsonValue() : value, 0, out);
    return out;
}

// The added brackets let a bare scalar parse as a list element. The size check then rejects what
// is valid only inside a list: an empty text gives no element, and "1,2" gives two.
std::optional<QJsonValue> parseJson(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson('[' + text + ']', &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

} // namespace korvo
