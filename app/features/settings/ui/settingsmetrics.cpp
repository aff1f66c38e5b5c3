/*
 * Derives the layout and measures of the settings screens from widths, with no stored state; the
 * gutter also feeds the detail width and the two-pane test.
 */
#include "settingsmetrics.h"

#include <algorithm>

namespace korvo {

double SettingsScreen::gutterFor(double width)
{
    if (width >= 1200)
        return 32;
    if (width >= 600)
        return 24;
    return 16;
}

double SettingsScreen::panePaddingFor(double width) { return width >= 1200 ? 24 : 20; }

double SettingsScreen::detailWidthFor(double width)
{
    // At 1000 this gives 1000 - 48 - 280 - 16 = 656; the cap of 960 is reached at 1320.
    return std::min(kSettingsMaxDetailWidth, width - 2 * gutterFor(width) - kSettingsIndexWidth - kSettingsPaneGap);
}

bool SettingsScreen::panesFit(double width)
{
    // The panes need 280 + 16 + 560 = 856 between the gutters, so they fit from 904.
    return width - 2 * gutterFor(width) >= kSettingsIndexWidth + kSettingsPaneGap + kSettingsLeastDetailWidth;
}

double SettingsScreen::paneOuterPaddingFor(double width) { return width >= 1200 ? 24 : 16; }

SettingsLayout SettingsScreen::layoutFor(double width, bool hasSection, bool hasChild)
{
    if (panesFit(width))
        return SettingsLayout::twoPane;
    // Without a section, hasChild is ignored.
    if (!hasSection)
        return SettingsLayout::hub;
    return hasChild ? SettingsLayout::child : SettingsLayout::section;
}

bool SettingsScreen::twoColumns(double bodyWidth, bool startBlocks, bool endBlocks)
{
    return bodyWidth >= kSettingsColumnMaxWidth && startBlocks && endBlocks;
}

SettingsMetrics::SettingsMetrics(QObject *parent)
    : QObject(parent)
{
}

} // namespace korvo

#include "moc_settingsmetrics.cpp"
