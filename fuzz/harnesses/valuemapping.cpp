// Dashboard-authored value mappings: a regex pattern, a replacement template
// and a cell value, as lines of the input (pattern, template, then the value,
// which may span lines). Also the value's number and date-time coercions.
#include "harness.h"

#include "core/errors/reporterror.h"
#include "core/network/httpfailure.h"
#include "grafana_compat/display/jscoerce.h"
#include "grafana_compat/formats/jsnumber.h"
#include "grafana_compat/mappings/valuemappings.h"

#include <cmath>

namespace korvo::fuzz {

namespace {

// Skipped patterns are reported once each; the fuzzer makes thousands.
class QuietReporter final : public ErrorReporter {
public:
    // Drops the report; nothing is kept between inputs.
    void report(std::exception_ptr, const QString &, const std::optional<StackTrace> &) override {}
};

} // namespace

int valueMapping(const uint8_t *data, size_t size)
{
    // Static, so the installed pointer stays valid for the whole call and one object serves every
    // input.
    static QuietReporter quiet;
    installErrorReporter(&quiet);

    const QString input = QString::fromUtf8(bytes(data, size));
    // For "a\nb\nc\nd" the breaks are at 1 and 3: the pattern is "a", the template is mid(2, 1) =
    // "b", and the value is "c\nd" with its own break kept.
    const qsizetype firstBreak = input.indexOf(u'\n');
    const qsizetype secondBreak = firstBreak < 0 ? -1 : input.indexOf(u'\n', firstBreak + 1);
    const QString pattern = firstBreak < 0 ? input : input.left(firstBreak);
    // With a single break the length is -1, which makes mid take everything to the end; the value
    // is then empty.
    const QString replacement = firstBreak < 0 ? QString() : input.mid(firstBreak + 1, secondBreak < 0 ? -1 : secondBreak - firstBreak - 1);
    const QString value = secondBreak < 0 ? QString() : input.mid(secondBreak + 1);

    // A pattern that cannot be read ends in FormatError, and a RegexLimitError ends only the inner
    // block. Either way the mapping and number checks below still run on the same input.
    try {
        const JsRegexPattern regex = stringToJsRegex(pattern);
        try {
            if (const auto match = regex.expression.exec(value)) {
                // The end may equal the value's size, as with an empty match at its end.
                require(match->index >= 0 && match->index + match->text.size() <= value.size(), "match inside the value");
                require(match->groups.size() == regex.expression.captureCount(), "one entry per group");
                (void)expandReplacement(replacement, *match);
                if (!replacement.contains(u'$'))
                    require(expandReplacement(replacement, *match) == replacement, "a template without $ is itself");
            }
            // Replacing every match by itself gives the value back.
            require(jsRegexReplace(regex.expression, true, value, QStringLiteral("$&")) == value, "$& keeps the value");
        } catch (const RegexLimitError &) {
        }
    } catch (const FormatError &) {
    }

    // The second mapping uses the value itself as its key, so some result is due for every input,
    // even an empty value or an unreadable pattern. Only the regex mapping carries index 7, which
    // lets the check below tell that its result was the one chosen.
    const QList<ValueMapping> mappings{
        ValueMapping::regex(RegexOptions{pattern, MappingResult{replacement, QStringLiteral("red"), 7}}),
        ValueMapping::valueToText({{value, MappingResult{QStringLiteral("key"), {}, {}}}}),
        ValueMapping::rangeToText(RangeOptions{MappingResult{QStringLiteral("range"), {}, {}}, -1.0, 1.0}),
        ValueMapping::special(SpecialOptions{SpecialValueMatch::empty, MappingResult{QStringLiteral("empty"), {}, {}}}),
    };
    const auto result = getValueMappingResult(mappings, value);
    require(result.has_value(), "the value's own key matches");
    if (result->index == 7)
        require(result->color == QStringLiteral("red"), "a regex result keeps its colour");

    // Text that is no number may give NaN, which never equals itself, so only finite numbers are
    // sent through text and back.
    const double number = jsValueToNumber(value);
    if (std::isfinite(number))
        require(jsNumberCoerce(jsNumberToString(number)) == number, "a number's text reads back to it");
    (void)anyToNumber(value);
    (void)parseFloat(value);
    if (const auto ms = parseIsoDateTimeMs(value))
        require(parseIsoDateTimeMs(value) == ms, "a date-time reads the same twice");
    (void)epochSeconds(value);

    // Uninstalled before returning, so code that runs after this harness does not report into it.
    installErrorReporter(nullptr);
    return 0;
}

} // namespace korvo::fuzz
