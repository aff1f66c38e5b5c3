#include "grafana_compat/mappings/jsregex.h"

#include "core/network/httpfailure.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

struct RegexCodeFree {
    void operator()(pcre2_code *code) const { pcre2_code_free(code); }
};
struct RegexCompileContextFree {
    void operator()(pcre2_compile_context *context) const { pcre2_compile_context_free(context); }
};
struct RegexMatchContextFree {
    void operator()(pcre2_match_context *context) const { pcre2_match_context_free(context); }
};
struct RegexMatchDataFree {
    void operator()(pcre2_match_data *data) const { pcre2_match_data_free(data); }
};

QString regexErrorMessage(int code)
{
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
    if (n < 0)
        return u"error %1"_s.arg(code);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), n);
}

// Shared by every match; read-only once made.
const pcre2_match_context *regexMatchContext()
{
    static const std::unique_ptr<pcre2_match_context, RegexMatchContextFree> context = [] {
        std::unique_ptr<pcre2_match_context, RegexMatchContextFree> c(pcre2_match_context_create(nullptr));
        pcre2_set_match_limit(c.get(), JsRegex::matchLimit);
        pcre2_set_depth_limit(c.get(), JsRegex::depthLimit);
        pcre2_set_heap_limit(c.get(), JsRegex::heapLimitKiB);
        return c;
    }();
    return context.get();
}

const PCRE2_UCHAR *regexUnits(QStringView text)
{
    static const PCRE2_UCHAR empty[1] = {0};
    return text.utf16() ? reinterpret_cast<const PCRE2_UCHAR *>(text.utf16()) : empty;
}

} // namespace

struct JsRegex::Code {
    std::unique_ptr<pcre2_code, RegexCodeFree> code;
};

JsRegex::JsRegex(const QString &source, JsRegexFlags flags)
    : m_source(source), m_flags(flags), m_code(std::make_unique<Code>())
{
    // ECMAScript without the u flag: code units, no UTF or Unicode
    // properties (nor may the pattern switch them on); \u, \U and \x as
    // ECMAScript reads them (plain ALT_BSUX: "\u{41}" is "u" 41 times there,
    // so the ES6 \u{...} form of EXTRA_ALT_BSUX would be wrong); [] and [^]
    // as the empty and the any class; a reference to a group that took no
    // part matches the empty text; $ only at the very end unless multi-line.
    // CR and LF are line ends for ".", ^ and $ as in ECMAScript.
    uint32_t options = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF | PCRE2_NEVER_UTF
        | PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C;
    if (flags.ignoreCase)
        options |= PCRE2_CASELESS;
    if (flags.multiline)
        options |= PCRE2_MULTILINE;
    else
        options |= PCRE2_DOLLAR_ENDONLY;
    if (flags.dotAll)
        options |= PCRE2_DOTALL;

    const std::unique_ptr<pcre2_compile_context, RegexCompileContextFree> context(pcre2_compile_context_create(nullptr));
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);

    int error = 0;
    PCRE2_SIZE offset = 0;
    m_code->code.reset(pcre2_compile(regexUnits(source), static_cast<PCRE2_SIZE>(source.size()), options, &error,
                                     &offset, context.get()));
    if (!m_code->code)
        throw FormatError(u"Invalid regular expression /%1/: %2 at offset %3"_s
                              .arg(source, regexErrorMessage(error))
                              .arg(offset)
                              .toStdString());
    uint32_t captures = 0;
    pcre2_pattern_info(m_code->code.get(), PCRE2_INFO_CAPTURECOUNT, &captures);
    m_captureCount = static_cast<int>(captures);
}

JsRegex::~JsRegex() = default;
JsRegex::JsRegex(JsRegex &&) noexcept = default;
JsRegex &JsRegex::operator=(JsRegex &&) noexcept = default;

std::optional<JsRegexMatch> JsRegex::exec(QStringView subject, qsizetype from) const
{
    if (from < 0 || from > subject.size())
        return std::nullopt;
    const std::unique_ptr<pcre2_match_data, RegexMatchDataFree> data(
        pcre2_match_data_create_from_pattern(m_code->code.get(), nullptr));
    const int rc = pcre2_match(m_code->code.get(), regexUnits(subject), static_cast<PCRE2_SIZE>(subject.size()),
                               static_cast<PCRE2_SIZE>(from), 0, data.get(),
                               const_cast<pcre2_match_context *>(regexMatchContext()));
    if (rc == PCRE2_ERROR_NOMATCH)
        return std::nullopt;
    if (rc < 0)
        throw RegexLimitError(u"/%1/ stopped: %2"_s.arg(m_source, regexErrorMessage(rc)).toStdString());

    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(data.get());
    const auto slice = [&](int group) -> std::optional<QString> {
        const PCRE2_SIZE start = ovector[2 * group];
        const PCRE2_SIZE end = ovector[2 * group + 1];
        if (group >= rc || start == PCRE2_UNSET || end < start)
            return std::nullopt;
        return subject.sliced(static_cast<qsizetype>(start), static_cast<qsizetype>(end - start)).toString();
    };
    JsRegexMatch match;
    match.index = static_cast<qsizetype>(ovector[0]);
    match.text = slice(0).value_or(QString());
    match.groups.reserve(m_captureCount);
    for (int g = 1; g <= m_captureCount; ++g)
        match.groups.append(slice(g));
    return match;
}

} // namespace korvo
