// Pictures of each face of the dashboard list (the failed one beside those
// the list's own test takes) and of the developer readings page (loading,
// failed, no site, no dashboards, rows of every status), over scripted lists
// and dashboards. They find items only by name.
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"

#include "auth/sessionfixture.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QTest>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// A load held until released, failing, or answering `value`.
template<typename T>
struct FacesScript {
    // hold, fail and value are set by a test before it calls show(). hold is read once, when a
    // load starts, while fail and value are read after any wait, so a held load answers with
    // whatever the script says once its gate opens.
    bool hold = false;
    bool fail = false;
    T value{};
    korvo::testing::Gate gate;

    // The script comes in as a shared pointer by value, so the coroutine frame keeps it alive
    // while the load waits at the gate, even if the container that started the load is gone.
    static QCoro::Task<T> load(std::shared_ptr<FacesScript> self)
    {
        if (self->hold) {
            Future<void> held = self->gate.wait();
            co_await held;
        }
        if (self->fail)
            throw std::runtime_error("offline");
        // Answers with a copy, because a later show() loads from the same script and needs its
        // value intact.
        T answer = self->value;
        co_return answer;
    }
};

// Puts one script behind each provider the two screens read, so a test describes a state by
// setting flags and values and then calls show(). The scripts are shared between the fixture and
// the loads that are still running.
class DashboardFacesTest : public ::testing::Test {
protected:
    DashboardFacesTest() { qml.settler = [] { korvo::testing::settleUntilQuiet(); }; }
    // The order matters: the page goes before the container it reads from, and the container
    // before the gates open, so a late answer finds no page to update. The last settle lets the
    // released loads run to their end. The broken and notes scripts are left out because no test
    // here holds them.
    ~DashboardFacesTest() override
    {
        qml.clear();
        attachContainer(&qml.engine, nullptr);
        container.reset();
        sites->gate.release();
        dashboards->gate.release();
        held->gate.release();
        korvo::testing::settleUntilQuiet();
    }

    // Builds a new container on each call, so no provider state carries over from the face shown
    // before. The old page is cleared and the engine detached first, since the assignment to
    // container destroys the container they were using.
    QQuickItem *show(const QString &url, QSize size)
    {
        qml.clear();
        attachContainer(&qml.engine, nullptr);
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWith(activeSiteProvider, [this](Ref &) { return active; }),
            overrideWith(clientsProvider, [s = sites](Ref) { return FacesScript<QList<Site>>::load(s); }),
            overrideWith(siteDashboardsProvider,
                         [d = dashboards](Ref) { return FacesScript<SiteDashboards>::load(d); }),
            overrideWith(dashboardProvider(SiteDashboardKey{u"north"_s, u"held"_s}),
                         [h = held](Ref) { return FacesScript<CachedData<Dashboard>>::load(h); }),
            overrideWith(dashboardProvider(SiteDashboardKey{u"north"_s, u"broken"_s}),
                         [b = broken](Ref) { return FacesScript<CachedData<Dashboard>>::load(b); }),
            overrideWith(dashboardProvider(SiteDashboardKey{u"north"_s, u"notes"_s}),
                         [n = notes](Ref) { return FacesScript<CachedData<Dashboard>>::load(n); }),
        });
        attachContainer(&qml.engine, container.get());
        QQuickItem *shown = qml.show(QUrl(url), size);
        // The pointer rests away from every control.
        QTest::mouseMove(qml.window.get(), QPoint(size.width() - 1, size.height() - 1));
        return shown;
    }

    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    // Read through the fixture when the provider is built, so a test has to change it before
    // show(). Left alone, the site is North.
    std::optional<Site> active = Site{u"North"_s, u"north"_s};
    std::shared_ptr<FacesScript<QList<Site>>> sites = std::make_shared<FacesScript<QList<Site>>>();
    std::shared_ptr<FacesScript<SiteDashboards>> dashboards = std::make_shared<FacesScript<SiteDashboards>>();
    std::shared_ptr<FacesScript<CachedData<Dashboard>>> held = std::make_shared<FacesScript<CachedData<Dashboard>>>();
    std::shared_ptr<FacesScript<CachedData<Dashboard>>> broken =
        std::make_shared<FacesScript<CachedData<Dashboard>>>();
    std::shared_ptr<FacesScript<CachedData<Dashboard>>> notes = std::make_shared<FacesScript<CachedData<Dashboard>>>();
    std::unique_ptr<ProviderContainer> container;
};

const QString facesListUrl = u"qrc:/qt/qml/Korvo/Dashboards/DashboardListScreen.qml"_s;
const QString facesReadingsUrl = u"qrc:/qt/qml/Korvo/Dashboards/DevReadingsPage.qml"_s;

// The slug is set even when there are no entries. That is what separates a site without dashboards
// from a default SiteDashboards, which the readings page takes as no active site.
SiteDashboards facesList(QList<SiteDashboard> entries)
{
    SiteDashboards list;
    list.slug = u"north"_s;
    list.dashboards = std::move(entries);
    return list;
}

} // namespace

TEST_F(DashboardFacesTest, DashboardListFailedFaces)
{
    sites->value = {*active};
    dashboards->fail = true;
    ASSERT_NE(show(facesListUrl, QSize(700, 400)), nullptr);
    ASSERT_NE(qml.visibleItem(u"dashboards-message"_s), nullptr);
    qml.picture(u"png-faces"_s, u"list-dashboards-failed-700-dark"_s, ds::AppearanceMode::dark);

    // With no active site the failure of the site list is the one to show, although the dashboards
    // script still fails from the first half.
    active.reset();
    sites->fail = true;
    ASSERT_NE(show(facesListUrl, QSize(700, 400)), nullptr);
    ASSERT_NE(qml.visibleItem(u"dashboards-message"_s), nullptr);
    qml.picture(u"png-faces"_s, u"list-sites-failed-700-light"_s, ds::AppearanceMode::light);
}

TEST_F(DashboardFacesTest, DevReadingsPageFaces)
{
    // Loading: the list is held.
    dashboards->hold = true;
    ASSERT_NE(show(facesReadingsUrl, QSize(700, 500)), nullptr);
    qml.picture(u"png-faces"_s, u"readings-loading-700-dark"_s, ds::AppearanceMode::dark);
    // Lets the held load finish and then clears the flag, so that the next show() goes straight on
    // to the failure.
    dashboards->gate.release();
    dashboards->hold = false;

    // Failed.
    dashboards->fail = true;
    ASSERT_NE(show(facesReadingsUrl, QSize(700, 500)), nullptr);
    ASSERT_NE(qml.visibleItem(u"dev-readings-status"_s), nullptr);
    qml.picture(u"png-faces"_s, u"readings-failed-700-dark"_s, ds::AppearanceMode::dark);
    dashboards->fail = false;

    // A list without a site, and a site without dashboards.
    dashboards->value = SiteDashboards{};
    ASSERT_NE(show(facesReadingsUrl, QSize(700, 500)), nullptr);
    qml.picture(u"png-faces"_s, u"readings-nosite-700-light"_s, ds::AppearanceMode::light);
    dashboards->value = facesList({});
    ASSERT_NE(show(facesReadingsUrl, QSize(700, 500)), nullptr);
    qml.picture(u"png-faces"_s, u"readings-nodashboards-700-dark"_s, ds::AppearanceMode::dark);

    // Rows: a dashboard loading, one failed, one without single-value panels.
    held->hold = true;
    // This load stays held through both pictures; its gate is opened in the destructor.
    broken->fail = true;
    Dashboard plain;
    plain.uid = u"notes"_s;
    plain.title = u"Shift notes"_s;
    // The dashboard arrives but has no panels at all, which gives the row that has only a note.
    notes->value = CachedData<Dashboard>{plain, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), false};
    // These uids have to match the keys that show() overrides under the slug north, or a row would
    // ask a provider that has no script behind it.
    dashboards->value = facesList({SiteDashboard{u"held"_s, u"Boiler house"_s, std::nullopt, false},
                                   SiteDashboard{u"broken"_s, u"Cooling towers"_s, std::nullopt, false},
                                   SiteDashboard{u"notes"_s, u"Shift notes"_s, std::nullopt, false}});
    ASSERT_NE(show(facesReadingsUrl, QSize(700, 500)), nullptr);
    ASSERT_NE(qml.visibleItem(u"dev-readings-list"_s), nullptr);
    qml.picture(u"png-faces"_s, u"readings-rows-700-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"png-faces"_s, u"readings-rows-700-light"_s, ds::AppearanceMode::light);
}
