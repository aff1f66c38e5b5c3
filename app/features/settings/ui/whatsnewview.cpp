/*
 * Flattens the release notes into bullet rows and sizes their column.
 */
#include "features/settings/ui/whatsnewview.h"

#include "features/settings/state/whatsnewscreen.h"
#include "features/settings/ui/settingsmetrics.h"

#include <algorithm>

namespace korvo {

WhatsNewView WhatsNewView::of(const WhatsNewScreenState &state, double width)
{
    WhatsNewView view;
    view.title = whatsnewtexts::title;
    view.versionLine = state.versionLine;
    view.continueLabel = whatsnewtexts::continueLabel;
    view.gutter = SettingsScreen::gutterFor(width);
    // With a gutter of 16, a width of 300 gives 268; a width below both gutters gives 0, not a
    // negative number.
    view.columnWidth = std::max(0.0, std::min(kSettingsColumnMaxWidth, width - 2 * view.gutter));
    if (const QList<ReleaseNoteEntry> *notes = state.notes.valueOrNull()) {
        bool first = true;
        for (const ReleaseNoteEntry &entry : *notes) {
            for (qsizetype i = 0; i < entry.lines.size(); ++i)
                view.lines.append(WhatsNewLine{whatsnewtexts::bullet, entry.lines.at(i), !first && i == 0, entry.sequence});
            // Stays true past releases without lines: for line counts 0, 2 and 1, only the third
            // release gets a divider.
            first = first && entry.lines.isEmpty();
        }
    }
    return view;
}

} // namespace korvo
