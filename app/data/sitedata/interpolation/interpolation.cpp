/*
 * Replaces variable references in dashboard text and picks the data source for a panel's queries.
 * Both public substitutions run through _interpolate, which finds references with
 * _variablePattern, looks up the selected value and the variable's definition by name, and hands
 * known variables to one of two expanders, for SQL or for readable text. An expander that returns
 * nothing leaves the outcome to _interpolate. Nothing but the compiled pattern and two constant
 * strings is kept between calls.
 */
#include "data/sitedata/interpolation/interpolation.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString interpolationAllChoice = u"$__all"_s;
const QString interpolationVariableSourceType = u"mysql"_s;

// $name or ${name}; a name is ASCII letters, digits and underscores, and a bare
// name takes the longest run.
const QRegularExpression &_variablePattern()
{
    // Group 1 holds a braced name and group 2 a bare one. "$host_1" names "host_1", so text that
    // follows a name directly needs the braces: "${host}_1".
    static const QRegularExpression pattern(u"\\$\\{([A-Za-z0-9_]+)\\}|\\$([A-Za-z0-9_]+)"_s);
    return pattern;
}

// Doubles each single quote before wrapping the text, so O'Brien becomes 'O''Brien'; other
// characters pass through unchanged.
QString _quote(const QString &text)
{
    QString inner = text;
    inner.replace(u'\'', u"''"_s);
    return u'\'' + inner + u'\'';
}

QString interpolationQuotedList(const QStringList &items)
{
    QStringList quoted;
    quoted.reserve(items.size());
    for (const QString &item : items)
        quoted.append(_quote(item));
    return quoted.join(u", "_s);
}

enum class _Form { Sql, Text };

// Splits at every comma, so a member that itself contains one comes out as two. Blank members are
// dropped: "a, ,b" gives "a" and "b".
QStringList _pieces(const QString &value)
{
    QStringList pieces;
    for (const QString &piece : value.split(u',')) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
    }
    return pieces;
}

// Text for people to read: members joined with ", " and "All" for the "All"
// choice, never the SQL that stands for it.
std::optional<QString> _expandAsText(const TemplateVariable &variable, const QString &value)
{
    if (!variable.multi && !variable.includeAll)
        return std::nullopt;
    if (value != interpolationAllChoice && !value.isEmpty())
        return _pieces(value).join(u", "_s);
    return u"All"_s;
}

std::optional<QString> _expand(const TemplateVariable &variable, const QString &value)
{
    if (!variable.multi && !variable.includeAll)
        return std::nullopt;

    if (value != interpolationAllChoice && !value.isEmpty())
        return interpolationQuotedList(_pieces(value));

    // From here on the value is "$__all" or empty. allValue takes precedence over the options and
    // goes in unquoted, so it must already be SQL that fits where the reference stands.
    if (variable.allValue && !variable.allValue->isEmpty())
        return *variable.allValue;

    QStringList options;
    for (const QString &option : variable.options) {
        // The "All" entry is a marker, not data; kept, it would be quoted into the list as a
        // member.
        if (option != interpolationAllChoice)
            options.append(option);
    }
    if (!options.isEmpty())
        return interpolationQuotedList(options);

    // With no options to list, the variable's own query text stands in, trimmed but unquoted.
    if (variable.type == u"query"_s && variable.query) {
        const QString query = variable.query->trimmed();
        if (!query.isEmpty())
            return query;
    }
    return std::nullopt;
}

QString _interpolate(const QString &text, const TemplateValues &values,
                     const QList<TemplateVariable> &variables, _Form form)
{
    if (values.isEmpty() && variables.isEmpty())
        return text;

    const auto expand = form == _Form::Sql ? &_expand : &_expandAsText;
    QHash<QString, const TemplateVariable *> byName;
    // With duplicate names the last variable wins. The pointers refer into `variables`, which must
    // stay unchanged while the map is used.
    for (const TemplateVariable &variable : variables)
        byName.insert(variable.name, &variable);

    QString result;
    result.reserve(text.size());
    qsizetype copiedUpTo = 0;
    QRegularExpressionMatchIterator it = _variablePattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.hasCaptured(1) ? match.captured(1) : match.captured(2);
        const TemplateVariable *variable = byName.value(name, nullptr);

        std::optional<QString> replacement;
        if (name.startsWith(u"__"_s)) {
            // Built-in macros belong to the server.
        } else if (const auto value = values.constFind(name); value != values.cend()) {
            // A variable that is neither multi nor "All" expands to nothing, so its selected value
            // goes in as it is, without quotes.
            replacement = variable ? expand(*variable, *value).value_or(*value) : *value;
        } else if (variable) {
            replacement = expand(*variable, variable->current.value_or(QString()));
        }

        // Without a replacement copiedUpTo stays put, and the reference is copied later with the
        // text around it. For "a $x b" with x = 1, "a " and "1" are written, copiedUpTo becomes 4
        // and the tail adds " b". Inserted text is not scanned again, so a "$y" inside a value
        // stays literal.
        if (replacement) {
            result += QStringView(text).sliced(copiedUpTo, match.capturedStart() - copiedUpTo);
            result += *replacement;
            copiedUpTo = match.capturedEnd();
        }
    }
    result += QStringView(text).sliced(copiedUpTo);
    return result;
}

} // namespace

QString interpolateVariables(const QString &text, const TemplateValues &values,
                             const QList<TemplateVariable> &variables)
{
    return _interpolate(text, values, variables, _Form::Sql);
}

QString interpolateVariablesAsText(const QString &text, const TemplateValues &values,
                                   const QList<TemplateVariable> &variables)
{
    return _interpolate(text, values, variables, _Form::Text);
}

std::optional<DataSourceRef> resolveDatasourceForVariables(const TemplateValues &values,
                                                           const Dashboard &dashboard)
{
    for (const TemplateVariable &variable : dashboard.templating) {
        if (variable.type != u"datasource"_s)
            continue;
        const QString value = values.value(variable.name);
        if (!value.isEmpty())
            return DataSourceRef{value, interpolationVariableSourceType};
    }
    return std::nullopt;
}

DataSourceRef resolveDatasource(const std::optional<DataSourceRef> &panelDatasource,
                                const QList<Target> &targets, const TemplateValues &values,
                                const Dashboard &dashboard)
{
    if (auto chosen = resolveDatasourceForVariables(values, dashboard))
        return *chosen;
    // Only the first target is consulted; a data source set on a later one has no effect here.
    if (!targets.isEmpty() && targets.first().datasource)
        return *targets.first().datasource;
    if (panelDatasource)
        return *panelDatasource;
    return DataSourceRef{u"unknown"_s, interpolationVariableSourceType};
}

} // namespace korvo
