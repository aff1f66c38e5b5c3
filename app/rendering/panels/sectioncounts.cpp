/*
 * Words a section's tallies for speech, with singular and plural for alarms and warnings.
 */
#include "sectioncounts.h"

#include <QStringList>

namespace korvo {
using namespace Qt::StringLiterals;

QString SectionCounts::semanticsSuffix() const
{
    QStringList parts;
    if (alarm > 0)
        parts.append(QString::number(alarm) + (alarm == 1 ? u" alarm"_s : u" alarms"_s));
    if (warning > 0)
        parts.append(QString::number(warning) + (warning == 1 ? u" warning"_s : u" warnings"_s));
    if (stale > 0)
        parts.append(QString::number(stale) + u" stale"_s);
    if (noData > 0)
        parts.append(QString::number(noData) + u" no data"_s);
    // The leading comma lets callers append the result straight to a title: 1 warning and 3
    // without data give ", 1 warning, 3 no data".
    return parts.isEmpty() ? QString() : u", "_s + parts.join(u", "_s);
}

} // namespace korvo
