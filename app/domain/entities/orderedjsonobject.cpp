/*
 * Keeps JSON members in written order by scanning the raw text beside Qt's parser. QJsonDocument
 * first decides whether the whole text is valid; the skip functions then only find where each key
 * and value ends, and parseValue lets Qt decode those slices. Each scanned member keeps its slice,
 * so a nested object can be scanned later in its own order. Lookups search the member list from
 * the front, and both ways of filling it keep a key from occurring twice.
 */
#include "domain/entities/orderedjsonobject.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace korvo {

namespace {

// Scanning helpers over text that QJsonDocument has already accepted.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipSpace(const QByteArray &text, qsizetype i)
{
    while (i < text.size() && isSpace(text.at(i)))
        ++i;
    return i;
}

// `i` is at an opening quote; answers the index after the closing one.
qsizetype skipString(const QByteArray &text, qsizetype i)
{
    // A backslash takes the next character with it, so an escaped quote does not end the string.
    for (++i; i < text.size(); ++i) {
        if (text.at(i) == '\\')
            ++i;
        else if (text.at(i) == '"')
            return i + 1;
    }
    return i;
}

qsizetype skipValue(const QByteArray &text, qsizetype i)
{
    if (i >= text.size())
        return i;
    const char first = text.at(i);
    if (first == '"')
        return skipString(text, i);
    if (first == '{' || first == '[') {
        // One counter serves both kinds of bracket, because accepted text has them properly
        // nested. Strings are skipped whole, so the brace inside {"a":"}"} does not count and the
        // value ends at the last one.
        int depth = 0;
        while (i < text.size()) {
            const char c = text.at(i);
            if (c == '"') {
                i = skipString(text, i);
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0)
                    return i + 1;
            }
            ++i;
        }
        return i;
    }
    // A number, true, false or null has no closing mark of its own, so it ends at the first space,
    // comma or closing bracket.
    while (i < text.size() && !isSpace(text.at(i)) && text.at(i) != ',' && text.at(i) != '}' && text.at(i) != ']')
        ++i;
    return i;
}

// One JSON value (also a scalar) as written.
QJsonValue parseValue(const QByteArray &text)
{
    // QJsonDocument expects an array or object at the top, so the value is wrapped in an array of
    // one and taken out again.
    return QJsonDocument::fromJson('[' + text + ']').array().at(0);
}

} // namespace

OrderedJsonObject::OrderedJsonObject(const QJsonObject &object)
{
    // The empty text marks a member without a written form, which object() then builds from the
    // value.
    for (auto it = object.begin(); it != object.end(); ++it)
        m_members.append(Member{it.key(), it.value(), {}});
}

std::optional<OrderedJsonObject> OrderedJsonObject::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;

    OrderedJsonObject result;
    // QJsonDocument skips a byte-order mark at the very start (and only there).
    const qsizetype start = json.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qsizetype i = skipSpace(json, start) + 1; // past "{"
    while (true) {
        i = skipSpace(json, i);
        if (i >= json.size() || json.at(i) == '}')
            break;
        if (json.at(i) == ',') {
            ++i;
            continue;
        }
        const qsizetype keyEnd = skipString(json, i);
        // Decoding the key resolves its escapes, so two spellings of one key meet in the duplicate
        // search below.
        const QString key = parseValue(json.mid(i, keyEnd - i)).toString();
        // In {"b":1,"a":2} the first key starts at 1 and keyEnd is 4, the colon's index; the value
        // then starts at 5 and valueEnd is 6.
        i = skipSpace(json, keyEnd) + 1; // past ":"
        i = skipSpace(json, i);
        const qsizetype valueEnd = skipValue(json, i);
        const QByteArray text = json.mid(i, valueEnd - i);
        i = valueEnd;
        Member member{key, parseValue(text), text};
        auto existing = std::find_if(result.m_members.begin(), result.m_members.end(),
                                     [&](const Member &m) { return m.key == key; });
        if (existing != result.m_members.end())
            *existing = std::move(member);
        else
            result.m_members.append(std::move(member));
    }
    return result;
}

QStringList OrderedJsonObject::keys() const
{
    QStringList keys;
    keys.reserve(m_members.size());
    for (const Member &member : m_members)
        keys.append(member.key);
    return keys;
}

// The pointer leads into m_members, so it must not be kept across a change to the list.
const OrderedJsonObject::Member *OrderedJsonObject::find(const QString &key) const
{
    for (const Member &member : m_members) {
        if (member.key == key)
            return &member;
    }
    return nullptr;
}

bool OrderedJsonObject::contains(const QString &key) const
{
    return find(key) != nullptr;
}

QJsonValue OrderedJsonObject::value(const QString &key) const
{
    const Member *member = find(key);
    return member ? member->value : QJsonValue(QJsonValue::Undefined);
}

std::optional<OrderedJsonObject> OrderedJsonObject::object(const QString &key) const
{
    const Member *member = find(key);
    if (!member || !member->value.isObject())
        return std::nullopt;
    if (member->text.isEmpty())
        return OrderedJsonObject(member->value.toObject());
    // Scanned from its own text, because the QJsonValue has already lost the written order.
    return fromJson(member->text);
}

QJsonObject OrderedJsonObject::toJsonObject() const
{
    QJsonObject object;
    for (const Member &member : m_members)
        object.insert(member.key, member.value);
    return object;
}

} // namespace korvo
