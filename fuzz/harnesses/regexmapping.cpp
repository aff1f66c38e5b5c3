// A dashboard-authored regex value mapping against long values: the first
// line is the pattern, the rest a value that is repeated to several
// thousand characters, as a table cell of a long text column. Each
// evaluation must end (the fuzzer's time-out catches one that does not) and
// give the same answer every time.
#include "harness.h"

#include "core/errors/reporterror.h"
#include "grafana_compat/mappings/valuemappings.h"

namespace korvo::fuzz {

namespace {

// A refused pattern is reported once per mapping; the fuzzer makes thousands.
class QuietMappingReporter final : public ErrorReporter {
public:
    void report(std::exception_ptr, const QString &, const std::optional<StackTrace> &) override {}
};

constexpr qsizetype regexMappingValueChars = 8192;

} // namespace

int regexMapping(const uint8_t *data, size_t size)
{
    static QuietMappingReporter quiet;
    installErrorReporter(&quiet);

    const QString input = QString::fromUtf8(bytes(data, size));
    const qsizetype lineBreak = input.indexOf(u'\n');
    const QString pattern = lineBreak < 0 ? input : input.left(lineBreak);
    const QString seed = lineBreak < 0 ? QString() : input.mid(lineBreak + 1);
    QString value = seed;
    while (!seed.isEmpty() && value.size() < regexMappingValueChars)
        value += seed;

    const QList<ValueMapping> mappings{
        ValueMapping::regex(RegexOptions{pattern, MappingResult{QStringLiteral("matched $1"), QStringLiteral("red"), 3}}),
    };
    const auto first = getValueMappingResult(mappings, value);
    if (first)
        require(first->color == QStringLiteral("red") && first->index == 3, "a match keeps the mapping's result");
    for (int i = 0; i < 2; ++i) {
        const auto again = getValueMappingResult(mappings, value);
        require(again.has_value() == first.has_value() && (!again || again->text == first->text),
                "the same value maps the same way");
    }

    installErrorReporter(nullptr);
    return 0;
}

} // namespace korvo::fuzz
