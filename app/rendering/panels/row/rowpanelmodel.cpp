#include "rowpanelmodel.h"

#include "rendering/panels/row/sectioncountchips.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString rowPanelSpokenLabel(const QString &title, const SectionCounts &counts)
{
    return title + counts.semanticsSuffix();
}

QString rowPanelHiddenTag()
{
    return u"HIDDEN"_s;
}

RowPanelModel::RowPanelModel(QObject *parent)
    : QObject(parent)
{
}

void RowPanelModel::setInput(PanelInput *input)
{
    if (input == m_input)
        return;
    disconnect(m_inputWatch);
    m_input = input;
    if (input)
        m_inputWatch = connect(input, &PanelInput::changed, this, &RowPanelModel::shownChanged);
    Q_EMIT inputChanged();
    Q_EMIT shownChanged();
}

void RowPanelModel::setInScope(bool inScope)
{
    if (inScope == m_inScope)
        return;
    m_inScope = inScope;
    Q_EMIT layoutChanged();
}

void RowPanelModel::setDensity(ds::InstrumentDensity density)
{
    if (density == m_density)
        return;
    m_density = density;
    Q_EMIT layoutChanged();
}

QString RowPanelModel::title() const
{
    return m_input ? m_input->build().panel.title : QString();
}

bool RowPanelModel::collapsed() const
{
    return m_input && m_input->build().panel.collapsed.value_or(false);
}

SectionCounts RowPanelModel::counts() const
{
    return m_input ? m_input->build().sectionCounts.value_or(SectionCounts{}) : SectionCounts{};
}

bool RowPanelModel::hasChips() const
{
    return sectionCountsHaveChips(counts());
}

} // namespace korvo
