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

// Called before every item of the pattern (automatic callouts): one step of
// the budget each, and the match ends once it is spent.
int regexSpendStep(pcre2_callout_block *, void *data)
{
    auto *budget = static_cast<JsRegexBudget *>(data);
    if (budget->remaining == 0)
        return PCRE2_ERROR_CALLOUT;
    --budget->remaining;
    return 0;
}

const PCRE2_UCHAR *regexUnits(QStringView text)
{
    static const PCRE2_UCHAR empty[1] = {0};
    return text.utf16() ? reinterpret_cast<const PCRE2_UCHAR *>(text.utf16()) : empty;
}

// ECMAScript's white space and line terminators, the set of its \s, as the
// inside of a PCRE2 class.
constexpr char16_t regexJsSpaceSet[] = u"\\t\\n\\u000b\\f\\r \\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029"
                                       u"\\u202f\\u205f\\u3000\\ufeff";

bool regexIsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool regexIsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// ALT_BSUX reads \x only with two digits and \u with four.
QString regexCodeUnit(unsigned value) { return u"\\u%1"_s.arg(value, 4, 16, QChar(u'0')); }

[[noreturn]] void regexSyntaxError(QStringView source, const char *what)
{
    throw FormatError(u"Invalid regular expression /%1/: %2"_s.arg(source, QLatin1StringView(what)).toStdString());
}

// Capture groups of an ECMAScript source and whether any is named.
struct RegexGroups {
    int count = 0;
    bool named = false;
};

RegexGroups regexCountGroups(QStringView source)
{
    RegexGroups groups;
    bool inClass = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const char16_t c = source[i].unicode();
        if (c == u'\\') {
            ++i;
        } else if (inClass) {
            inClass = c != u']';
        } else if (c == u'[') {
            inClass = true;
        } else if (c == u'(') {
            if (i + 1 < source.size() && source[i + 1] == u'?') {
                if (i + 3 < source.size() && source[i + 2] == u'<' && source[i + 3] != u'=' && source[i + 3] != u'!') {
                    ++groups.count;
                    groups.named = true;
                }
            } else {
                ++groups.count;
            }
        }
    }
    return groups;
}

// A legacy octal escape at `i` (digits 0-7, at most three, at most 0377);
// moves `i` past it.
unsigned regexLegacyOctal(QStringView source, qsizetype &i)
{
    unsigned value = 0;
    const qsizetype maxDigits = source[i] <= u'3' ? 3 : 2;
    for (qsizetype k = 0; k < maxDigits && i < source.size() && source[i] >= u'0' && source[i] <= u'7'; ++k, ++i)
        value = value * 8 + (source[i].unicode() - u'0');
    return value;
}

// The other simple cases of a non-ASCII letter that ECMAScript's /i (no u
// flag) takes as equal: same upper case, never an ASCII letter. PCRE2
// without Unicode folds ASCII letters only.
QString regexOtherCases(char16_t c)
{
    QString variants;
    if (c < 0x80 || QChar::isSurrogate(c))
        return variants;
    const char16_t upper = QChar::toUpper(c);
    for (const char16_t v : {upper, char16_t(QChar::toLower(c)), char16_t(QChar::toLower(upper))}) {
        if (v != c && v >= 0x80 && QChar::toUpper(v) == upper && !variants.contains(QChar(v)))
            variants += QChar(v);
    }
    return variants;
}

// Rewrites an ECMAScript (no u flag) source into the PCRE2 pattern that
// matches the same: escapes that PCRE2 reads otherwise (\s with Unicode
// spaces, \v, identity escapes such as \A or \Q, legacy octal and \8),
// "." without the Unicode line terminators, "[" inside a class (no POSIX
// classes), non-ASCII letters in both cases under /i, and group forms
// ECMAScript does not have fail as there.
QString regexTranslate(QStringView source, JsRegexFlags flags)
{
    const RegexGroups groups = regexCountGroups(source);
    QString out;
    out.reserve(source.size() + 16);
    bool inClass = false;
    qsizetype i = 0;
    while (i < source.size()) {
        const char16_t c = source[i].unicode();
        if (c == u'\\') {
            if (i + 1 >= source.size())
                regexSyntaxError(source, "\\ at end of pattern");
            const char16_t e = source[i + 1].unicode();
            if (regexIsDigit(e)) {
                qsizetype j = i + 1;
                int number = 0;
                while (j < source.size() && regexIsDigit(source[j].unicode()) && number < 100000)
                    number = number * 10 + (source[j++].unicode() - u'0');
                if (!inClass && e != u'0' && number <= groups.count) {
                    out += u"\\g{%1}"_s.arg(number);
                    i = j;
                } else if (e == u'8' || e == u'9') {
                    out += QChar(e);
                    i += 2;
                } else {
                    ++i;
                    out += regexCodeUnit(regexLegacyOctal(source, i));
                }
                continue;
            }
            i += 2;
            if (inClass && e == u'B') {
                out += u'B'; // no assertion inside a class: an identity escape
                continue;
            }
            switch (e) {
            case u'd': case u'D': case u'w': case u'W': case u'b': case u'B': case u'n': case u'r': case u't':
            case u'f': case u'x': case u'u':
                out += u'\\';
                out += QChar(e);
                break;
            case u'v':
                out += regexCodeUnit(0x0b);
                break;
            case u's':
                out += inClass ? QString::fromUtf16(regexJsSpaceSet) : u"["_s + QString::fromUtf16(regexJsSpaceSet) + u"]"_s;
                break;
            case u'S':
                // Inside a class PCRE2's own \S (ASCII white space) stands in.
                out += inClass ? u"\\S"_s : u"[^"_s + QString::fromUtf16(regexJsSpaceSet) + u"]"_s;
                break;
            case u'c':
                if (i < source.size() && regexIsAsciiLetter(source[i].unicode())) {
                    out += regexCodeUnit(source[i].unicode() % 32);
                    ++i;
                } else if (inClass && i < source.size() && (regexIsDigit(source[i].unicode()) || source[i] == u'_')) {
                    out += regexCodeUnit(source[i].unicode() % 32);
                    ++i;
                } else {
                    out += u"\\\\c"_s;
                }
                break;
            case u'k':
                out += groups.named ? u"\\k"_s : u"k"_s;
                break;
            default:
                if (regexIsAsciiLetter(e)) {
                    out += QChar(e); // an identity escape: the letter itself
                } else {
                    out += u'\\';
                    out += QChar(e);
                }
            }
            continue;
        }
        if (inClass) {
            if (c == u']')
                inClass = false;
            out += c == u'[' ? u"\\["_s : QString(QChar(c));
            // A range's ends keep their own case.
            if (flags.ignoreCase && c != u']' && !(i > 0 && source[i - 1] == u'-')
                && !(i + 1 < source.size() && source[i + 1] == u'-'))
                out += regexOtherCases(c);
            ++i;
            continue;
        }
        switch (c) {
        case u'[':
            inClass = true;
            out += u'[';
            ++i;
            // "[]" and "[^]" close at once (the empty and the any class).
            if (i < source.size() && source[i] == u'^') {
                out += u'^';
                ++i;
            }
            if (i < source.size() && source[i] == u']') {
                out += u']';
                inClass = false;
                ++i;
            }
            continue;
        case u'^':
            // Multi-line anchors see every ECMAScript line terminator.
            out += flags.multiline ? u"(?<![^\\n\\r\\u2028\\u2029])"_s : u"^"_s;
            break;
        case u'$':
            out += flags.multiline ? u"(?![^\\n\\r\\u2028\\u2029])"_s : u"$"_s;
            break;
        case u'.':
            out += flags.dotAll ? u"."_s : u"[^\\n\\r\\u2028\\u2029]"_s;
            break;
        case u'(':
            if (i + 1 < source.size() && source[i + 1] == u'*')
                regexSyntaxError(source, "Nothing to repeat");
            if (i + 1 < source.size() && source[i + 1] == u'?') {
                const QStringView rest = source.sliced(i + 2);
                const bool known = rest.startsWith(u':') || rest.startsWith(u'=') || rest.startsWith(u'!')
                    || rest.startsWith(u"<=") || rest.startsWith(u"<!")
                    || (rest.startsWith(u'<') && rest.size() > 1 && rest[1] != u'>');
                if (!known)
                    regexSyntaxError(source, "Invalid group");
            }
            out += u'(';
            break;
        default:
            if (const QString variants = flags.ignoreCase ? regexOtherCases(c) : QString(); !variants.isEmpty())
                out += u"["_s + QChar(c) + variants + u"]"_s;
            else
                out += QChar(c);
        }
        ++i;
    }
    return out;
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
    // part matches the empty text; $ only at the very end. What PCRE2 reads
    // otherwise is rewritten first (regexTranslate).
    // Automatic callouts count the steps of a search against its budget: the
    // match limit alone starts afresh at every start position.
    uint32_t options = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF | PCRE2_DOLLAR_ENDONLY
        | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C | PCRE2_AUTO_CALLOUT;
    if (flags.ignoreCase)
        options |= PCRE2_CASELESS;
    if (flags.dotAll)
        options |= PCRE2_DOTALL;

    // Multi-line anchors and "." are rewritten, so PCRE2's newline
    // convention matters nowhere; LF whatever the library's build default.
    const std::unique_ptr<pcre2_compile_context, RegexCompileContextFree> context(pcre2_compile_context_create(nullptr));
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    const QString translated = regexTranslate(source, flags);
    int error = 0;
    PCRE2_SIZE offset = 0;
    m_code->code.reset(pcre2_compile(regexUnits(translated), static_cast<PCRE2_SIZE>(translated.size()), options, &error,
                                     &offset, context.get()));
    if (!m_code->code)
        throw FormatError(u"Invalid regular expression /%1/: %2"_s.arg(source, regexErrorMessage(error)).toStdString());
    uint32_t captures = 0;
    pcre2_pattern_info(m_code->code.get(), PCRE2_INFO_CAPTURECOUNT, &captures);
    m_captureCount = static_cast<int>(captures);
}

JsRegex::~JsRegex() = default;
JsRegex::JsRegex(JsRegex &&) noexcept = default;
JsRegex &JsRegex::operator=(JsRegex &&) noexcept = default;

std::optional<JsRegexMatch> JsRegex::exec(QStringView subject, qsizetype from, JsRegexBudget *budget) const
{
    if (from < 0 || from > subject.size())
        return std::nullopt;
    JsRegexBudget own;
    if (!budget)
        budget = &own;
    const std::unique_ptr<pcre2_match_context, RegexMatchContextFree> context(
        pcre2_match_context_copy(const_cast<pcre2_match_context *>(regexMatchContext())));
    pcre2_set_callout(context.get(), regexSpendStep, budget);
    const std::unique_ptr<pcre2_match_data, RegexMatchDataFree> data(
        pcre2_match_data_create_from_pattern(m_code->code.get(), nullptr));
    const int rc = pcre2_match(m_code->code.get(), regexUnits(subject), static_cast<PCRE2_SIZE>(subject.size()),
                               static_cast<PCRE2_SIZE>(from), 0, data.get(), context.get());
    if (rc == PCRE2_ERROR_NOMATCH)
        return std::nullopt;
    if (rc == PCRE2_ERROR_CALLOUT && budget->remaining == 0)
        throw RegexLimitError(u"/%1/ stopped: the search needs more steps than one evaluation allows"_s.arg(m_source)
                                  .toStdString());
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
