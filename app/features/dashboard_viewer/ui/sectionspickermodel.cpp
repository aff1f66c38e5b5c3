/*
 * Turns the open dashboard's sections into picker tiles and writes toggles back to the same state.
 * The tiles are a snapshot: rebuild() reads them afresh after the model's own changes and whenever
 * DashboardSections reports one. It signals only if they differ, so overlapping rebuilds cost no
 * extra QML updates. The hidden count, and through it the status line and the \"Show all\" state,
 * comes from that snapshot.
 */
#include "features/dashboard_viewer/ui/sectionspickermodel.h"

#include "rendering/panels/row/sectioncountchips.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

bool SectionsPickerTile::hasChips() const
{
    return sectionCountsHaveChips(counts);
}

QString SectionsPickerTile::stateWord() const
{
    return collapsed ? u"Hidden"_s : u"Showing"_s;
}

QString SectionsPickerTile::spokenLabel() const
{
    return title + counts.semanticsSuffix();
}

QList<SectionsPickerTile> sectionsPickerTiles(const DashboardSections &sections)
{
    QList<SectionsPickerTile> tiles;
    for (const Panel &section : sections.sections())
        tiles.append({section.id, section.title, sections.isCollapsed(section.id), sections.countsOf(section.id)});
    return tiles;
}

QString sectionsPickerStatus(int hidden, int total)
{
    if (hidden <= 0)
        return u"Every section is showing."_s;
    return QString::number(hidden) + u" of "_s + QString::number(total) + u" sections are hidden."_s;
}

SectionsPickerModel::SectionsPickerModel(QObject *parent)
    : QObject(parent)
{
}

void SectionsPickerModel::setSections(DashboardSections *sections)
{
    if (sections == m_sections)
        return;
    // The old object's connection goes first, or its changes would still trigger rebuilds here.
    disconnect(m_watch);
    m_sections = sections;
    if (sections)
        m_watch = connect(sections, &DashboardSections::changed, this, &SectionsPickerModel::rebuild);
    Q_EMIT sectionsChanged();
    rebuild();
}

int SectionsPickerModel::hiddenCount() const
{
    // Counted on the tiles, not on the live sections, so the count always agrees with the list QML
    // is showing.
    return static_cast<int>(
        std::count_if(m_tiles.cbegin(), m_tiles.cend(), [](const SectionsPickerTile &tile) { return tile.collapsed; }));
}

QString SectionsPickerModel::title()
{
    return u"Sections"_s;
}

QString SectionsPickerModel::closeLabel()
{
    return u"Close"_s;
}

QString SectionsPickerModel::showAllLabel()
{
    return u"Show all sections"_s;
}

void SectionsPickerModel::toggle(int rowId)
{
    if (!m_sections)
        return;
    m_sections->setCollapsed(rowId, !m_sections->isCollapsed(rowId));
    // If `changed` has already caused a rebuild, this one finds equal tiles and emits nothing.
    rebuild();
}

void SectionsPickerModel::showAll()
{
    if (!m_sections)
        return;
    // The list is read once: each change may rebuild the viewer's state.
    const QList<Panel> sections = m_sections->sections();
    for (const Panel &section : sections) {
        // Tested again on each pass because a change runs other code that could destroy the
        // sections object, which would null the guarded pointer.
        if (m_sections && m_sections->isCollapsed(section.id))
            m_sections->setCollapsed(section.id, false);
    }
    rebuild();
}

void SectionsPickerModel::rebuild()
{
    // Without a sections object the list becomes empty, which clears the tiles.
    QList<SectionsPickerTile> tiles = m_sections ? sectionsPickerTiles(*m_sections) : QList<SectionsPickerTile>();
    if (tiles == m_tiles)
        return;
    m_tiles = std::move(tiles);
    Q_EMIT rebuilt();
}

} // namespace korvo
