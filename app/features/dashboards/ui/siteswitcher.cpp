/*
 * Lets the user pick a site in a modal and makes the pick the current one. The window width
 * decides between sheet and dialog, the modal's closing value is reduced to a slug or nothing, and
 * showSiteSwitcher passes a slug on to selectSite. Both opening and waiting are coroutines, so the
 * calling view may be gone by the time a choice arrives. The override at the end offers showing
 * and selecting to the shell through siteSwitcherViewsProvider.
 */
#include "features/dashboards/ui/siteswitcher.h"

#include "core/config/configproviders.h"
#include "core/config/preferencestore.h"
#include "data/sites/activesiteprovider.h"
#include "design_system/theme/korvoformfactor.h"
#include "modalhelpers.h"
#include "modalopeners.h"
#include "routing/approuter.h"
#include "routing/ui/featureviews.h"

#include <QQmlComponent>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QUrl siteSwitcherContentUrl(u"qrc:/qt/qml/Korvo/Dashboards/SiteSwitcherContent.qml"_s);
const QUrl siteSwitcherDialogUrl(u"qrc:/qt/qml/Korvo/Dashboards/SiteSwitcherDialog.qml"_s);

// The dialog page fades in along an ease-out cubic curve.
const QUrl siteSwitcherFadeUrl(u"qrc:/qt/qml/Korvo/Modal/KorvoFadeTransition.qml"_s);

// Reduces a modal's closing value to a choice: no value, a value that is not a QString, and an
// empty string all count as no site chosen, so callers have one case to test.
std::optional<QString> siteSwitcherSlugOf(const std::optional<QVariant> &value)
{
    if (!value || value->typeId() != QMetaType::QString)
        return std::nullopt;
    const QString slug = value->toString();
    if (slug.isEmpty())
        return std::nullopt;
    return slug;
}

} // namespace

SiteSwitcherForm siteSwitcherFormFor(double windowWidth)
{
    switch (ds::formFactorFor(windowWidth)) {
    case ds::KorvoFormFactor::large:
        return SiteSwitcherForm::largeDialog;
    case ds::KorvoFormFactor::medium:
        return SiteSwitcherForm::mediumDialog;
    case ds::KorvoFormFactor::compact:
        break;
    }
    return SiteSwitcherForm::sheet;
}

double siteSwitcherDialogWidth(SiteSwitcherForm form)
{
    switch (form) {
    case SiteSwitcherForm::largeDialog:
        return 720;
    case SiteSwitcherForm::mediumDialog:
        return 560;
    case SiteSwitcherForm::sheet:
        break;
    }
    return 0;
}

QCoro::Task<std::optional<QString>> openSiteSwitcher(QQuickItem *context, double windowWidth)
{
    // A null context, or an item without a QML engine, opens nothing: `route` stays null and both
    // branches below are skipped.
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    const SiteSwitcherForm form = siteSwitcherFormFor(windowWidth);
    QPointer<modal::KorvoModalRoute> route;
    if (engine && form == SiteSwitcherForm::sheet) {
        QQmlComponent content(engine, siteSwitcherContentUrl);
        route = modal::openAdaptiveModal(context, &content, {{u"showClose"_s, false}});
    } else if (engine) {
        QQmlComponent page(engine, siteSwitcherDialogUrl);
        QQmlComponent fade(engine, siteSwitcherFadeUrl);
        route = modal::openKorvoGeneralDialog(context, &page, &fade);
        if (route && route->root()) {
            // findChild looks at descendants only, so the root's own name is tested first in case
            // the root is the dialog itself.
            QObject *dialog = route->root()->objectName() == u"site-switcher-dialog"_s
                                  ? route->root()
                                  : route->root()->findChild<QObject *>(u"site-switcher-dialog"_s);
            if (dialog)
                dialog->setProperty("dialogWidth", siteSwitcherDialogWidth(form));
        }
    }
    QCoro::Task<std::optional<QVariant>> closed = modal::awaitModalRoute(route);
    const std::optional<QVariant> value = co_await std::move(closed);
    co_return siteSwitcherSlugOf(value);
}

// The parameters outlive the wait in different ways: the QPointer turns null if the view is
// destroyed, the shared pointer keeps the router alive, and `container` is a plain reference, so
// its owner must keep it until the task completes.
QCoro::Task<> showSiteSwitcher(QPointer<QQuickItem> context, double windowWidth, ProviderContainer &container,
                               std::shared_ptr<routing::AppRouter> router)
{
    QCoro::Task<std::optional<QString>> chosen = openSiteSwitcher(context.data(), windowWidth);
    const std::optional<QString> slug = co_await std::move(chosen);
    // Checked after the wait, because the view can vanish while the modal is open; the choice is
    // then dropped.
    if (!slug || !context || !router)
        co_return;
    selectSite(container, *router, *slug);
}

void selectSite(ProviderContainer &container, routing::AppRouter &router, const QString &slug)
{
    // The client id and the stored slug are set before navigating, so whatever the "/" route reads
    // on opening already belongs to the new site.
    container.read(currentClientIdProvider.notifier()).set(slug);
    writePersistedSiteSlug(*container.read(preferencesProvider), slug);
    router.go(u"/"_s);
}

Override siteSwitcherViewsOverride()
{
    return overrideWithValue(siteSwitcherViewsProvider, std::make_shared<const SiteSwitcherViews>(SiteSwitcherViews{
                                                            .show = showSiteSwitcher, .select = selectSite}));
}

} // namespace korvo
