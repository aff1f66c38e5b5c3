/*
 * Fills the properties the stat panel's QML reads. A rebuild takes the panel input and the scope
 * flag, builds either the instrument or the card through its free function, and skips that work
 * when the memo key still equals the current inputs.
 */
#include "rendering/panels/stat/statpanelmodel.h"

#include "rendering/panels/panelinput.h"
#include "rendering/readings/instrumenttexts.h"

namespace korvo {

StatPanelModel::StatPanelModel(QObject *parent) : PanelModelBase(parent) {}

int StatPanelModel::colorMode() const
{
    return static_cast<int>(m_card ? m_card->colorMode : ds::StatColorMode::value);
}

QList<qreal> StatPanelModel::sparkline() const
{
    return m_card && m_card->sparkline ? QList<qreal>(m_card->sparkline->begin(), m_card->sparkline->end())
                                       : QList<qreal>();
}

QVariant StatPanelModel::reading() const
{
    return m_instrument ? QVariant::fromValue(m_instrument->reading) : QVariant();
}

void StatPanelModel::rebuild()
{
    // Returning early leaves both memos and their keys as they were; the tooltip alone is emptied.
    // Past this point the theme can be dereferenced.
    if (!input() || !input()->build().theme) {
        m_tooltip.clear();
        return;
    }
    const PanelBuild &build = input()->build();
    const ds::FernloColors &colors = this->colors();
    if (inScope()) {
        MemoKey key{build.frames, build.panel, build.theme, colors, build.isStale};
        if (!m_instrumentKey || !(*m_instrumentKey == key)) {
            m_instrument = singleValueInstrument(colors, build.frames, build.isStale, build.panel, *build.theme);
            m_instrumentKey = std::move(key);
            ++m_instrumentBuilds;
        }
        // Made outside the memo because the stale timestamp is not part of the key: a new
        // timestamp changes the tooltip without building the instrument again.
        m_tooltip = instrumentTooltipText(build.staleTimestamp, m_instrument->rangeText);
    } else {
        // The stale flag plays no part in the card: the chrome shows it.
        MemoKey key{build.frames, build.panel, build.theme, colors, false};
        if (!m_cardKey || !(*m_cardKey == key)) {
            m_card = statCardContent(build.frames, build.panel, *build.theme, colors);
            m_cardKey = std::move(key);
            ++m_cardBuilds;
        }
    }
}

} // namespace korvo
