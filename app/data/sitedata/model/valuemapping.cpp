/*
 * Reads and writes the value mappings of a field, which turn a value, a range, a special value or
 * a pattern match into a text, color and index. ValueMapping::fromJson picks the variant by
 * "type", then hands "options" to the matching options struct, which in turn reads its nested
 * MappingResult. toJson visits the held variant and walks the same path back. A failure at any
 * depth throws, so no partly read mapping comes out.
 */
#include "data/sitedata/model/valuemapping.h"

#include "core/json/strictjson.h"

#include <array>
#include <utility>

namespace korvo {

using namespace Qt::StringLiterals;
using namespace modeljson;

namespace {

// Both directions of the conversion and the list in the error messages come from this table. A new
// enum member needs a row here and a larger array size, or it would be written as an empty string
// and could not be read.
constexpr std::array<std::pair<SpecialValueMatch, const char *>, 6> kSpecialWireNames{{
    {SpecialValueMatch::nullValue, "null"},
    {SpecialValueMatch::nan, "nan"},
    {SpecialValueMatch::nullAndNan, "null+nan"},
    {SpecialValueMatch::trueValue, "true"},
    {SpecialValueMatch::falseValue, "false"},
    {SpecialValueMatch::empty, "empty"},
}};

QString specialWireList()
{
    QStringList names;
    for (const auto &[match, name] : kSpecialWireNames)
        names.append(QString::fromLatin1(name));
    return names.join(u", "_s);
}

} // namespace

SpecialValueMatch specialValueMatchFromJson(const QJsonValue &value)
{
    // JSON null is an error here, while the string "null" is a supported name that gives
    // nullValue.
    if (value.isNull() || value.isUndefined())
        throw ModelArgumentError(u"A value must be provided. Supported values: "_s + specialWireList());
    for (const auto &[match, name] : kSpecialWireNames) {
        // The comparison is exact and case-sensitive: "nan" is accepted, "NaN" is not. Numbers and
        // booleans fall through to the error, so a JSON true is not the string "true".
        if (value.isString() && value.toString() == QLatin1String(name))
            return match;
    }
    throw ModelArgumentError(u"`"_s + textForm(value) + u"` is not one of the supported values: "_s
                             + specialWireList());
}

QString specialValueMatchWireName(SpecialValueMatch match)
{
    for (const auto &[member, name] : kSpecialWireNames) {
        if (member == match)
            return QString::fromLatin1(name);
    }
    // Reached just for a value that has no row in the table.
    return {};
}

MappingResult MappingResult::fromJson(const QJsonObject &o)
{
    return {optionalString(o, "MappingResult", "text"_L1), optionalString(o, "MappingResult", "color"_L1),
            optionalWhole(o, "MappingResult", "index"_L1)};
}

QJsonObject MappingResult::toJson() const
{
    return {{u"text"_s, orNull(text)}, {u"color"_s, orNull(color)}, {u"index"_s, orNull(index)}};
}

RangeOptions RangeOptions::fromJson(const QJsonObject &o)
{
    return {MappingResult::fromJson(requiredObject(o, "RangeOptions", "result"_L1)),
            optionalReal(o, "RangeOptions", "from"_L1), optionalReal(o, "RangeOptions", "to"_L1)};
}

QJsonObject RangeOptions::toJson() const
{
    return {{u"result"_s, result.toJson()}, {u"from"_s, orNull(from)}, {u"to"_s, orNull(to)}};
}

SpecialOptions SpecialOptions::fromJson(const QJsonObject &o)
{
    // The raw value is passed on so that a missing match raises ModelArgumentError with the list
    // of supported names, not the type error of a required key. It is read before the result, so a
    // bad match is reported first.
    const SpecialValueMatch match = specialValueMatchFromJson(rawValue(o, "match"_L1));
    return {match, MappingResult::fromJson(requiredObject(o, "SpecialOptions", "result"_L1))};
}

QJsonObject SpecialOptions::toJson() const
{
    return {{u"match"_s, specialValueMatchWireName(match)}, {u"result"_s, result.toJson()}};
}

RegexOptions RegexOptions::fromJson(const QJsonObject &o)
{
    // The pattern is kept as text and not compiled, so its syntax is not checked while reading.
    QString pattern = requiredString(o, "RegexOptions", "pattern"_L1);
    return {std::move(pattern), MappingResult::fromJson(requiredObject(o, "RegexOptions", "result"_L1))};
}

QJsonObject RegexOptions::toJson() const
{
    return {{u"pattern"_s, pattern}, {u"result"_s, result.toJson()}};
}

ValueMapping ValueMapping::valueToText(QMap<QString, MappingResult> options)
{
    return ValueMapping(ValueToTextMapping{std::move(options)});
}

ValueMapping ValueMapping::rangeToText(RangeOptions options)
{
    return ValueMapping(RangeToTextMapping{std::move(options)});
}

ValueMapping ValueMapping::special(SpecialOptions options)
{
    return ValueMapping(SpecialValueMapping{std::move(options)});
}

ValueMapping ValueMapping::regex(RegexOptions options)
{
    return ValueMapping(RegexToTextMapping{std::move(options)});
}

ValueMapping ValueMapping::fromJson(const QJsonObject &o)
{
    // The raw value is taken so that a missing or non-string type reaches the union error at the
    // end, which quotes it.
    const QJsonValue type = rawValue(o, "type"_L1);
    const QString typeText = type.isString() ? type.toString() : QString();
    if (type.isString() && typeText == u"value"_s) {
        const QJsonObject options = requiredObject(o, "ValueToTextMapping", "options"_L1);
        QMap<QString, MappingResult> results;
        // The keys of the options object are the map's keys, and one entry that is not an object
        // fails the whole mapping.
        for (auto it = options.begin(); it != options.end(); ++it) {
            if (!it.value().isObject())
                typeError("ValueToTextMapping", "options"_L1, "an object of objects");
            results.insert(it.key(), MappingResult::fromJson(it.value().toObject()));
        }
        return ValueMapping(ValueToTextMapping{std::move(results), typeText});
    }
    if (type.isString() && typeText == u"range"_s)
        return ValueMapping(RangeToTextMapping{
            RangeOptions::fromJson(requiredObject(o, "RangeToTextMapping", "options"_L1)), typeText});
    if (type.isString() && typeText == u"special"_s)
        return ValueMapping(SpecialValueMapping{
            SpecialOptions::fromJson(requiredObject(o, "SpecialValueMapping", "options"_L1)), typeText});
    if (type.isString() && typeText == u"regex"_s)
        return ValueMapping(RegexToTextMapping{
            RegexOptions::fromJson(requiredObject(o, "RegexToTextMapping", "options"_L1)), typeText});
    throw JsonReadError(u"type"_s, u"ValueMapping"_s, u"Invalid union type \""_s + textForm(type) + u"\"!"_s);
}

QJsonObject ValueMapping::toJson() const
{
    // The value variant needs its own branch because its options are a plain map without a toJson;
    // the other three share the second branch. if constexpr is required, since the branch that
    // does not fit a variant would not compile for it.
    return std::visit(
        [](const auto &m) -> QJsonObject {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, ValueToTextMapping>) {
                QJsonObject options;
                for (auto it = m.options.begin(); it != m.options.end(); ++it)
                    options.insert(it.key(), it.value().toJson());
                return {{u"options"_s, options}, {u"type"_s, m.type}};
            } else {
                return {{u"options"_s, m.options.toJson()}, {u"type"_s, m.type}};
            }
        },
        m_mapping);
}

} // namespace korvo
