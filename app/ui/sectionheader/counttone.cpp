/*
 * Words the spoken label of a section header and decides whether its note shows; the QML singleton
 * only forwards to the two free functions, so both sides share one rule.
 */
#include "counttone.h"

#include "design_system/theme/korvoformfactor.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString overviewSectionSemanticLabel(const QString &title, std::optional<int> count)
{
    QString label = title.toLower();
    if (!label.isEmpty())
        label[0] = label.at(0).toUpper();
    if (count)
        label += u", "_s + QString::number(*count);
    return label;
}

bool overviewSectionNoteShown(const QString &note, int formFactor)
{
    return !note.isEmpty() && formFactor != int(ds::KorvoFormFactor::compact);
}

QString OverviewSectionHeaderRules::semanticLabel(const QString &title, int count) const
{
    // QML passes a plain int: -1 becomes no count, while 0 stays a count and is spoken, as in
    // "Groups, 0".
    return overviewSectionSemanticLabel(title, count < 0 ? std::nullopt : std::optional(count));
}

bool OverviewSectionHeaderRules::noteShown(const QString &note, int formFactor) const
{
    return overviewSectionNoteShown(note, formFactor);
}

} // namespace korvo

#include "moc_counttone.cpp"
