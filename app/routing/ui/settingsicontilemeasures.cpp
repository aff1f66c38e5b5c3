/*
 * Maps the plain number QML passes as a tile size to its fixed measures; the getters look them up
 * on each read.
 */
#include "routing/ui/settingsicontilemeasures.h"

namespace korvo {

namespace {

SettingsIconTileSize tileSize(int size)
{
    // The numbers must follow the order of the QML enum. Anything but 1 and 2 counts as a row, so
    // 0, -1 and 7 all give a side of 28 and a glyph of 16.
    switch (size) {
    case 1: return SettingsIconTileSize::header;
    case 2: return SettingsIconTileSize::headerCompact;
    default: return SettingsIconTileSize::row;
    }
}

} // namespace

SettingsIconTileMetrics settingsIconTileMetrics(SettingsIconTileSize size)
{
    switch (size) {
    case SettingsIconTileSize::row: return {28, 16, true};
    case SettingsIconTileSize::header: return {44, 22, false};
    case SettingsIconTileSize::headerCompact: return {40, 20, false};
    }
    // Reached only by a value outside the enum, and gives zero measures.
    return {};
}

SettingsIconTileMeasures::SettingsIconTileMeasures(QObject *parent)
    : QObject(parent)
{
}

void SettingsIconTileMeasures::setSize(int size)
{
    if (m_size == size)
        return;
    m_size = size;
    Q_EMIT changed();
}

double SettingsIconTileMeasures::side() const { return settingsIconTileMetrics(tileSize(m_size)).side; }
double SettingsIconTileMeasures::glyph() const { return settingsIconTileMetrics(tileSize(m_size)).glyph; }
bool SettingsIconTileMeasures::pillRadius() const { return settingsIconTileMetrics(tileSize(m_size)).pillRadius; }

} // namespace korvo

#include "moc_settingsicontilemeasures.cpp"
