/*
 * Picks the display result for a JSON value by trying the mappings in list order and returning the
 * first result found. Ranges compare the value as a number read by parseFloat. Patterns are
 * compiled by stringToJsRegex, run under one step budget, and the matched parts are rewritten
 * through expandReplacement. A pattern that does not compile or runs out of its limits is reported
 * and counts as no match, so later mappings still get their turn. jsRegexReplace shares the same
 * replace loop but lets a RegexLimitError reach its caller.
 */
#include "grafana_compat/mappings/valuemappings.h"

#include "core/errors/reporterror.h"
#include "core/log/applog.h"
#include "core/log/logerrorreporter.h"
#include "core/network/httpfailure.h"
#include "grafana_compat/display/jscoerce.h"

#include <QSet>

#include <cmath>
#include <limits>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

bool mappingIsNull(const QJsonValue &value) { return value.isNull() || value.isUndefined(); }

// Once per pattern text for the run: a dashboard evaluates the same mapping
// for every value it shows, and one line says all there is to say.
void mappingReportPattern(const QString &pattern, std::exception_ptr error)
{
    static QSet<QString> reported;
    // The key is the pattern text alone, so a pattern first reported for one error stays silent if
    // it later fails with another.
    if (reported.contains(pattern))
        return;
    reported.insert(pattern);
    const QString message = u"The value mapping pattern '%1' is skipped: %2"_s.arg(pattern, describeError(error));
    // A warning with the pattern in its message needs the log behind the reporter; with another
    // reporter, or one without a log, the bare error goes through reportError instead.
    auto *logReporter = dynamic_cast<LogErrorReporter *>(&errorReporter());
    if (logReporter && logReporter->log())
        logReporter->log()->warning(u"ValueMappings"_s, message, error);
    else
        reportError(error, u"ValueMappings"_s);
}

// The strings "true" and "false" count as the booleans, in exactly that spelling. The empty case
// takes an empty string but not null, which has its own cases.
bool mappingSpecialMatches(SpecialValueMatch match, const QJsonValue &value)
{
    const bool isNaN = value.isDouble() && std::isnan(value.toDouble());
    switch (match) {
    case SpecialValueMatch::nullValue:
        return mappingIsNull(value);
    case SpecialValueMatch::nan:
        return isNaN;
    case SpecialValueMatch::nullAndNan:
        return mappingIsNull(value) || isNaN;
    case SpecialValueMatch::trueValue:
        return (value.isBool() && value.toBool()) || (value.isString() && value.toString() == u"true");
    case SpecialValueMatch::falseValue:
        return (value.isBool() && !value.toBool()) || (value.isString() && value.toString() == u"false");
    case SpecialValueMatch::empty:
        return value.isString() && value.toString().isEmpty();
    }
    return false;
}

// Replaces `first` and, when global, every later match: an empty match
// moves the search on by one code unit, as ECMAScript's replace does.
QString mappingReplaceFrom(const JsRegex &expression, bool global, const QString &subject, const QString &replacement,
                           JsRegexMatch first, JsRegexBudget &budget)
{
    QString out;
    qsizetype copiedUpTo = 0;
    std::optional<JsRegexMatch> found = std::move(first);
    // sliced() needs a length that is not negative, so the loop goes on only while a match starts
    // at or after the text already copied.
    while (found && found->index >= copiedUpTo) {
        const qsizetype end = found->index + found->text.size();
        out += QStringView(subject).sliced(copiedUpTo, found->index - copiedUpTo);
        out += expandReplacement(replacement, *found);
        copiedUpTo = end;
        // Without the extra unit an empty match would be found again at the same place for ever.
        // The unit stepped over is not lost, as copiedUpTo stays behind it: x* replaced globally
        // by "-" in "ab" matches at 0, 1 and 2 and gives "-a-b-".
        const qsizetype next = found->text.isEmpty() ? end + 1 : end;
        if (!global || next > subject.size())
            break;
        // Searching the whole subject from an offset, not a cut-off rest, keeps ^ and lookbehind
        // seeing the text before it.
        found = expression.exec(subject, next, &budget);
    }
    out += QStringView(subject).sliced(copiedUpTo);
    return out;
}

std::optional<MappingResult> mappingRegexResult(const RegexOptions &options, const QJsonValue &value)
{
    // Numbers and booleans are not turned into text here, so a pattern such as \d+ does not match
    // the number 5.
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    try {
        const JsRegexPattern pattern = stringToJsRegex(options.pattern);
        // One budget for the whole evaluation, the replace's searches included.
        JsRegexBudget budget;
        std::optional<JsRegexMatch> found = pattern.expression.exec(text, 0, &budget);
        if (!found)
            return std::nullopt;
        if (!options.result.text)
            return options.result;
        // The copy keeps the result's other fields; only the text is rewritten. Parts of the value
        // outside the match stay: /b/ with the text "X" turns "abc" into "aXc".
        MappingResult result = options.result;
        result.text = mappingReplaceFrom(pattern.expression, pattern.global, text, *options.result.text,
                                         std::move(*found), budget);
        return result;
    } catch (const FormatError &) {
        mappingReportPattern(options.pattern, std::current_exception());
    } catch (const RegexLimitError &) {
        mappingReportPattern(options.pattern, std::current_exception());
    }
    return std::nullopt;
}

} // namespace

std::optional<MappingResult> getValueMappingResult(const QList<ValueMapping> &mappings, const QJsonValue &value)
{
    for (const ValueMapping &mapping : mappings) {
        std::optional<MappingResult> result;
        if (const auto *v = std::get_if<ValueToTextMapping>(&mapping.mapping())) {
            // Null and undefined can be matched by a special mapping alone: they are skipped here
            // and for ranges, and the regex branch takes strings only.
            if (mappingIsNull(value))
                continue;
            const auto it = v->options.constFind(jsValueToString(value));
            if (it != v->options.constEnd())
                result = *it;
        } else if (const auto *r = std::get_if<RangeToTextMapping>(&mapping.mapping())) {
            if (mappingIsNull(value))
                continue;
            const double n = parseFloat(value);
            // A missing bound leaves that side open, and both bounds are inclusive. From 10 with
            // no upper bound, "12.5ms" reads as 12.5 and matches.
            const double from = r->options.from.value_or(-std::numeric_limits<double>::infinity());
            const double to = r->options.to.value_or(std::numeric_limits<double>::infinity());
            if (!std::isnan(n) && from <= n && n <= to)
                result = r->options.result;
        } else if (const auto *x = std::get_if<RegexToTextMapping>(&mapping.mapping())) {
            result = mappingRegexResult(x->options, value);
        } else if (const auto *s = std::get_if<SpecialValueMapping>(&mapping.mapping())) {
            if (mappingSpecialMatches(s->options.match, value))
                result = s->options.result;
        }
        if (result)
            return result;
    }
    return std::nullopt;
}

// Reads the longest number at the start of the text and ignores what follows; NaN when there is
// none. A JSON double skips the trip through text.
double parseFloat(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    const QString text = jsValueToString(value);
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    while (i < text.size() && isJsWhiteSpace(text[i].unicode()))
        ++i;
    // Marks the place before the sign, so that the slice converted at the end keeps it.
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (QStringView(text).sliced(i).startsWith(u"Infinity"))
        return text[start] == u'-' ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
    const qsizetype intStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    const bool hasInt = i > intStart;
    // A point needs a digit on at least one side: "5." and ".5" are read, while a lone "." falls
    // through to NaN.
    if (i < text.size() && text[i] == u'.' && (hasInt || (i + 1 < text.size() && isDigit(text[i + 1])))) {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
    } else if (!hasInt) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // An exponent counts only with its digits.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        // Scans ahead with its own index, so that an unfinished exponent leaves the number before
        // it intact: "1e+" gives 1, "2e3x" gives 2000.
        qsizetype e = i + 1;
        if (e < text.size() && (text[e] == u'+' || text[e] == u'-'))
            ++e;
        const qsizetype expDigits = e;
        while (e < text.size() && isDigit(text[e]))
            ++e;
        if (e > expDigits)
            i = e;
    }
    return jsNumberCoerce(QStringView(text).sliced(start, i - start));
}

JsRegexPattern stringToJsRegex(const QString &pattern)
{
    // Text without a leading slash gets anchors and no flags: "ok" matches "ok" but not "oks".
    if (!pattern.startsWith(u'/'))
        return JsRegexPattern{JsRegex(u"^"_s + pattern + u"$"_s, JsRegexFlags{}), false};

    const auto invalid = [&] {
        return FormatError(u"'%1' is not a valid regular expression."_s.arg(pattern).toStdString());
    };
    // The last slash closes the pattern, so inner ones need no escape: "/a/b/g" has the source
    // "a/b" and the flag g. Position 0 means that the opening slash is the only one.
    const qsizetype close = pattern.lastIndexOf(u'/');
    if (close == 0)
        throw invalid();
    const QStringView source = QStringView(pattern).sliced(1, close - 1);
    // "." of the shape check matches no line terminator.
    for (const QChar c : source) {
        if (c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029')
            throw invalid();
    }
    const QStringView flagText = QStringView(pattern).sliced(close + 1);
    bool global = false;
    JsRegexFlags flags;
    qsizetype at = 0;
    // Consumes at most one letter at the current position, so the order of the calls below is the
    // order the flags must have. "gi" is accepted; "ig" and "gg" leave a letter over and are
    // refused.
    const auto take = [&](char16_t letter) {
        const bool present = at < flagText.size() && flagText[at] == letter;
        if (present)
            ++at;
        return present;
    };
    global = take(u'g');
    flags.ignoreCase = take(u'i');
    flags.multiline = take(u'm');
    (void)take(u'y');
    flags.dotAll = take(u's');
    if (at != flagText.size())
        throw invalid();
    return JsRegexPattern{JsRegex(source.toString(), flags), global};
}

// Expands $$, $& and $1 upwards; any other $, a final one included, stays as it is.
QString expandReplacement(const QString &replacement, const JsRegexMatch &match)
{
    const qsizetype groupCount = match.groups.size();
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    QString out;
    out.reserve(replacement.size());
    qsizetype i = 0;
    while (i < replacement.size()) {
        const QChar c = replacement[i];
        if (c != u'$' || i + 1 >= replacement.size()) {
            out += c;
            ++i;
            continue;
        }
        const QChar next = replacement[i + 1];
        if (next == u'$') {
            out += u'$';
            i += 2;
        } else if (next == u'&') {
            out += match.text;
            i += 2;
        } else if (isDigit(next)) {
            qsizetype number = next.unicode() - u'0';
            qsizetype length = 1;
            if (i + 2 < replacement.size() && isDigit(replacement[i + 2])) {
                // Two digits are taken together only when that many groups exist: with 3 groups
                // "$12" is group 1 followed by "2", with 12 groups it is group 12.
                const qsizetype two = number * 10 + (replacement[i + 2].unicode() - u'0');
                if (two <= groupCount) {
                    number = two;
                    length = 2;
                }
            }
            if (number >= 1 && number <= groupCount) {
                // Groups count from 1 but the list from 0. A group that took no part in the match
                // adds nothing.
                out += match.groups.at(number - 1).value_or(QString());
                i += 1 + length;
            } else {
                // Only the $ is written here; the digits after it are copied as plain text by the
                // next passes, so "$0" comes out unchanged.
                out += u'$';
                ++i;
            }
        } else {
            out += u'$';
            ++i;
        }
    }
    return out;
}

QString jsRegexReplace(const JsRegex &expression, bool global, const QString &subject, const QString &replacement)
{
    // The first search and all later ones spend from this one budget, which bounds the whole
    // replacement.
    JsRegexBudget budget;
    std::optional<JsRegexMatch> first = expression.exec(subject, 0, &budget);
    if (!first)
        return subject;
    return mappingReplaceFrom(expression, global, subject, replacement, std::move(*first), budget);
}

} // namespace korvo
