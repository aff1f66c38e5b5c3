#pragma once
// Opening the site switcher and applying the choice: a dialog on medium and
// large windows (at most 720 and 560 wide), a bottom sheet on compact ones.

#include "core/kernel/providers.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

namespace routing {
class AppRouter;
}

enum class SiteSwitcherForm { sheet, mediumDialog, largeDialog };

// The form at a window width (600 and 1200 are the breakpoints).
[[nodiscard]] SiteSwitcherForm siteSwitcherFormFor(double windowWidth);
// The dialog's widest size for its form; 0 for the sheet.
[[nodiscard]] double siteSwitcherDialogWidth(SiteSwitcherForm form);

// Opens the switcher over the window of `context` in the form of the window's
// width now; completes with the tapped site's slug, or none when it was
// dismissed. `context` is used only before the first suspension.
[[nodiscard]] QCoro::Task<std::optional<QString>> openSiteSwitcher(QQuickItem *context, double windowWidth);

// Opens the switcher and, when a slug comes back and `context` (the calling
// view) still lives, selects it.
QCoro::Task<> showSiteSwitcher(QPointer<QQuickItem> context, double windowWidth, ProviderContainer &container,
                               std::shared_ptr<routing::AppRouter> router);

// Makes `slug` the current site: the current client id, the stored choice,
// then the overview ("/").
void selectSite(ProviderContainer &container, routing::AppRouter &router, const QString &slug);

// The shell's site switcher (siteSwitcherViewsProvider): these two,
// installed at start-up.
[[nodiscard]] Override siteSwitcherViewsOverride();

} // namespace korvo
