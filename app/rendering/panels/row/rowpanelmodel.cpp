/*
 * Answers what a row header shows from the model's current input at each call; only the density is
 * stored. Without an input the row counts as expanded and its tallies as zero, hence no chips.
 */
#include "rowpanelmodel.h"

#include "rendering/panels/row/sectioncountchips.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString rowPanelSpokenLabel(const QString &title, const SectionCounts &counts)
{
    // Title "Disks" with 2 alarms gives "Disks, 2 alarms"; with nothing to report the title stands
    // alone.
    return title + counts.semanticsSuffix();
}

QString rowPanelHiddenTag()
{
    return u"HIDDEN"_s;
}

RowPanelModel::RowPanelModel(QObject *parent) : PanelModelBase(parent)
{
    // compact follows the scope.
    connect(this, &PanelModelBase::inScopeChanged, this, &RowPanelModel::layoutChanged);
}

void RowPanelModel::setDensity(ds::InstrumentDensity density)
{
    if (density == m_density)
        return;
    m_density = density;
    Q_EMIT layoutChanged();
}

bool RowPanelModel::collapsed() const
{
    return input() && input()->build().panel.collapsed.value_or(false);
}

SectionCounts RowPanelModel::counts() const
{
    return input() ? input()->build().sectionCounts.value_or(SectionCounts{}) : SectionCounts{};
}

bool RowPanelModel::hasChips() const
{
    return sectionCountsHaveChips(counts());
}

} // namespace korvo
