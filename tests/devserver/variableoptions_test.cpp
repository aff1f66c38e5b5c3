// The demo dashboards' template variables against the dev backend, through
// the app's own providers: each variable's options load (a query variable's
// from its query), and a selection reaches the variable state.
#include "demosite.h"
#include "siteroutes.h"

#include "core/config/configproviders.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/network/devtrust.h"
#include "core/network/httpclient.h"
#include "core/network/interceptor.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/source/grafanadatasourceprovider.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "data/sitedata/variables/variableoptions.h"
#include "data/sitedata/variables/variablestate.h"

#include "bearerinterceptor.h"
#include "devbackendtest.h"

#include <QTemporaryDir>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::spinUntil;

namespace {

// The one site used throughout: in the address, the data source override, the current client and
// the provider keys. These have to agree for the variables to be looked up on the overridden
// source.
const QString varOptionsSlug = u"north-basin"_s;

// Fixture that runs the app's providers in a container of their own, with the site's data source
// pointed at the dev backend.
class DevBackendVariables : public korvo::test::DevBackendTest {
protected:
    void SetUp() override
    {
        DevBackendTest::SetUp();
        routes = std::make_unique<dev::SiteRoutes>(backend, *identity);
        listen();
        ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
        const QByteArray token = idTokenOf(demo.email);
        // The port fills %1 and the slug %2, as each arg() replaces the lowest marker left.
        const auto site = HttpClient::create(u"https://127.0.0.1:%1/grafana/%2"_s.arg(port).arg(varOptionsSlug),
                                             HttpTimeouts{10'000, 10'000, 10'000},
                                             {std::make_shared<korvo::test::BearerInterceptor>(token)},
                                             defaultTimerFactory());
        // Only the edges are replaced: the data source uses the signed-in client, connectivity is
        // a fake so that the machine's network plays no part, and the database is a new file in a
        // temporary folder so that no cached options carry over between tests.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(siteDataSourceProvider(varOptionsSlug),
                              std::shared_ptr<DataSourceProvider>(std::make_shared<GrafanaDataSourceProvider>(site))),
            overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(
                                                        std::make_shared<korvo::testing::FakeConnectivityService>())),
            overrideWithValue(korvoDatabasePathProvider, dir.filePath(u"cache.sqlite"_s)),
        });
        // The current client is chosen before a test reads any variable.
        container->read(currentClientIdProvider.notifier()).set(varOptionsSlug);
    }
    void TearDown() override
    {
        // The container goes while the backend is still up and the folder with its database still
        // exists.
        container.reset();
        DevBackendTest::TearDown();
    }

    // The settled options of one variable of one demo dashboard.
    AsyncValue<QStringList> options(const QString &uid, const QString &name)
    {
        // Options are keyed by site, dashboard and variable name, so equal names on two dashboards
        // stay apart.
        const auto &provider = variableOptionsProvider(VariableOptionsKey{varOptionsSlug, uid, name});
        // The empty listener keeps the provider watched while it loads. Its subscription is stored
        // in the fixture because it would otherwise end with this statement.
        watches.push_back(container->listen(provider, [](const AsyncValue<QStringList> &) {}));
        // An ASSERT cannot be used in a function that returns a value. After a timeout the value
        // comes back still loading, and the caller's hasValue() check stops the test.
        EXPECT_TRUE(spinUntil([&] { return !container->read(provider).isLoading(); }, 20'000));
        return container->read(provider);
    }

    QTemporaryDir dir;
    std::unique_ptr<dev::SiteRoutes> routes;
    std::unique_ptr<ProviderContainer> container;
    std::vector<Subscription> watches;
};

// Gives the text of a failed load for test messages. The error is held as an exception pointer, so
// it has to be thrown again to reach its what().
QString varOptionsError(const AsyncValue<QStringList> &value)
{
    try {
        if (value.hasError())
            std::rethrow_exception(value.error());
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        // Catches errors that do not derive from std::exception, which have no text to show.
        return u"unknown failure"_s;
    }
    // Empty when there is no error, which includes a value that is still loading.
    return {};
}

} // namespace

TEST_F(DevBackendVariables, EveryDemoVariableLoadsItsOptions)
{
    // The lists are compared in order, so avg, max, min in another order would fail.
    const struct {
        QString uid;
        QString name;
        QStringList expected;
    } cases[] = {
        {u"filtration"_s, u"filter"_s, {u"f1"_s, u"f2"_s, u"f3"_s, u"f4"_s}}, // a query run on the site
        {u"filtration"_s, u"agg"_s, {u"avg"_s, u"max"_s, u"min"_s}},
        {u"water-quality"_s, u"point"_s, {u"treated"_s, u"reservoir"_s}},
    };
    for (const auto &c : cases) {
        // Adds the dashboard and variable, such as filtration/filter, to any failure message in
        // this round of the loop.
        SCOPED_TRACE((c.uid + u'/' + c.name).toStdString());
        const AsyncValue<QStringList> loaded = options(c.uid, c.name);
        // Asserted because value() is read next; the error text is built only when the check
        // fails.
        ASSERT_TRUE(loaded.hasValue()) << varOptionsError(loaded).toStdString();
        EXPECT_EQ(loaded.value(), c.expected);
    }

    // The saved selections come with the dashboard; a choice replaces one.
    const SiteDashboardKey filtration{varOptionsSlug, u"filtration"_s};
    // Watched for the rest of the test, so that the reads below and the change between them
    // concern the same state.
    watches.push_back(container->listen(variableStateProvider(filtration), [](const TemplateValues &) {}));
    // The dashboard was saved with f2 selected, and nothing has been chosen yet.
    EXPECT_EQ(container->read(variableStateProvider(filtration)).value(u"filter"_s), u"f2"_s);
    // f4 is one of the options loaded above and differs from the saved f2, so the last check can
    // only pass if the choice took effect.
    container->read(variableStateProvider(filtration).notifier()).setVariable(u"filter"_s, u"f4"_s);
    EXPECT_EQ(container->read(variableStateProvider(filtration)).value(u"filter"_s), u"f4"_s);
}
