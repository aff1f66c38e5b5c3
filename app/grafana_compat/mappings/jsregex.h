#pragma once

// Regular expressions authored in dashboards, with ECMAScript syntax and
// matching (no Unicode flag: the subject is matched by UTF-16 code units),
// run by PCRE2 with backtracking and memory limits, so that a catastrophic
// pattern stops with an error instead of freezing the UI.

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

namespace korvo {

struct JsRegexFlags {
    bool ignoreCase = false;
    bool multiline = false;
    bool dotAll = false;
};

// One match: where it starts, the matched text and each capture group
// (absent for a group that took no part).
struct JsRegexMatch {
    qsizetype index = 0;
    QString text;
    QList<std::optional<QString>> groups;
};

// A match the engine stopped: its backtracking, depth or memory limit (or,
// rarely, another error of the engine at match time).
class RegexLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The work one evaluation may spend matching, over every start position and
// every search it makes (a global replace searches again after each match).
// A step is one item of the pattern tried at one place of the subject.
struct JsRegexBudget {
    static constexpr std::uint64_t evaluationSteps = 300000;
    std::uint64_t remaining = evaluationSteps;
};

class JsRegex {
public:
    // Limits of one match attempt (per start position for the match limit);
    // JsRegexBudget bounds the whole search.
    static constexpr unsigned matchLimit = 100000;
    static constexpr unsigned depthLimit = 50000;
    static constexpr unsigned heapLimitKiB = 32 * 1024;

    // Throws FormatError with the compiler's message when `source` does not compile.
    JsRegex(const QString &source, JsRegexFlags flags);
    ~JsRegex();
    JsRegex(JsRegex &&) noexcept;
    JsRegex &operator=(JsRegex &&) noexcept;

    [[nodiscard]] const QString &source() const { return m_source; }
    [[nodiscard]] JsRegexFlags flags() const { return m_flags; }
    [[nodiscard]] int captureCount() const { return m_captureCount; }

    // The first match starting at or after `from` (a code unit index), or
    // nothing. Spends from `budget` (a budget of its own when none is given);
    // throws RegexLimitError when the budget or a limit stops the search.
    [[nodiscard]] std::optional<JsRegexMatch> exec(QStringView subject, qsizetype from = 0,
                                                   JsRegexBudget *budget = nullptr) const;

private:
    struct Code;
    QString m_source;
    JsRegexFlags m_flags;
    int m_captureCount = 0;
    std::unique_ptr<Code> m_code;
};

} // namespace korvo
