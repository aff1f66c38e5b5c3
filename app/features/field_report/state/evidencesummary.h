#pragma once
// What the composer tells the user the report attaches on its own: five
// evidence items and one always-included sentence.

#include "features/field_report/data/fieldreport.h"

#include <QList>
#include <QString>

namespace korvo {

struct EvidenceItem {
    QString label;
    bool missing = false; // the report holds nothing of this kind
    bool operator==(const EvidenceItem &) const = default;
};

// Picture, panels, screens, failed requests, log lines, in that order.
[[nodiscard]] QList<EvidenceItem> evidenceFor(const FieldReport &report);
[[nodiscard]] QString alwaysIncludedLine(const FieldReport &report);

// "1,204": the digits with "," before every group of three from the right.
[[nodiscard]] QString withThousandsSeparators(qint64 n);
// "1 panel", "2 panels", "1,204 lines".
[[nodiscard]] QString countOf(qint64 n, const QString &noun);

} // namespace korvo
