#pragma once
// The coverage card's words: each backend verdict told in words of its own
// kind, the tally beside the header, the all-clear row, the fold of a long
// list, and which repair (if any) a verdict offers. Pure.

#include "features/oncall/data/oncallboard.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

struct VerdictCopy {
    QString title;
    QString body;
    bool operator==(const VerdictCopy &) const = default;
};

[[nodiscard]] VerdictCopy verdictCopy(const CoverageVerdict &verdict, const QString &siteName);
// "Blocking" or "Warning".
[[nodiscard]] QString verdictValue(const CoverageVerdict &verdict);

inline const QString kCoverageHeader = QStringLiteral("COVERAGE");
// The caption while there are verdicts.
[[nodiscard]] QString coverageCaption();
// "<b> blocking · <w> warnings"; empty without verdicts.
[[nodiscard]] QString coverageTally(const QList<CoverageVerdict> &verdicts);
// The one row without verdicts: "Everything is covered" only when the site
// is known to be reachable.
[[nodiscard]] VerdictCopy coverageAllClear(const OnCallBoard &board, const QString &siteName);

// Fewer than 4 verdicts are all shown; from 4 on, the first two and the rest
// folded.
[[nodiscard]] qsizetype coverageShownCount(qsizetype verdicts);
// "<r> more warnings" or "<r> more · <k> blocking" for the folded verdicts.
[[nodiscard]] QString coverageFoldTitle(const QList<CoverageVerdict> &folded);

// The repair a verdict offers, resolved on the board.
struct CoverageRepair {
    enum class Kind { addStep, addStepTarget, addPerson };
    Kind kind = Kind::addStep;
    ChainPolicy policy;
    ChainStep step;
    BoardSchedule schedule;
};

// None while busy, for another intent, without the right, or when the
// target is no longer on the board.
[[nodiscard]] std::optional<CoverageRepair> coverageRepair(const OnCallBoard &board, bool canEditChain,
                                                           bool canManage, const CoverageVerdict &verdict, bool busy);

} // namespace korvo
