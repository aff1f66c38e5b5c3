// The dashboard density and fill preferences: defaults, stored names, and
// setters that publish at once and store.
#include "core/config/configproviders.h"
#include "data/dashboardprefs/dashboardprefs.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The store lives in the fixture and the containers in the test bodies, so a test can write to the
// store before the first provider read, or swap the store and build a second container on it.
class DashboardPrefsTest : public ::testing::Test {
protected:
    std::unique_ptr<ProviderContainer> make()
    {
        // The override captures whatever store points to at this moment, so a test that replaces
        // the store has to do so before calling make().
        return std::make_unique<ProviderContainer>(
            std::vector<Override>{overrideWithValue(preferencesProvider, store)});
    }

    void TearDown() override { korvo::testing::settleUntilQuiet(); }

    // Must stay above store: the store's initializer asks dir for its path, and reverse
    // destruction lets the store go before the directory is removed.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
};

int prefsDensityIndex(DashboardDensityPref pref)
{
    return static_cast<int>(pref);
}

} // namespace

TEST_F(DashboardPrefsTest, NothingStoredGivesAutoDensityAndFillOn)
{
    auto container = make();
    EXPECT_EQ(container->read(dashboardDensityPrefProvider), DashboardDensityPref::automatic);
    EXPECT_TRUE(container->read(dashboardFillPrefProvider));
}

TEST_F(DashboardPrefsTest, StoredDensityNamesMatchExactly)
{
    struct Case {
        std::optional<QString> stored;
        DashboardDensityPref pref;
    };
    // Matching neither trims nor folds case: "Compact" and "comfortable " fall back to automatic,
    // just as an unset value, a null string and an unknown name do.
    const std::vector<Case> cases = {
        {u"auto"_s, DashboardDensityPref::automatic},
        {u"compact"_s, DashboardDensityPref::compact},
        {u"comfortable"_s, DashboardDensityPref::comfortable},
        {std::nullopt, DashboardDensityPref::automatic},
        {QString(), DashboardDensityPref::automatic},
        {u"Compact"_s, DashboardDensityPref::automatic},
        {u"comfortable "_s, DashboardDensityPref::automatic},
        {u"dense"_s, DashboardDensityPref::automatic},
    };
    for (const auto &c : cases)
        EXPECT_EQ(prefsDensityIndex(dashboardDensityPrefFromName(c.stored)), prefsDensityIndex(c.pref))
            << c.stored.value_or(u"<unset>"_s).toStdString();
    EXPECT_EQ(dashboardDensityPrefName(DashboardDensityPref::automatic), u"auto"_s);
    EXPECT_EQ(dashboardDensityPrefName(DashboardDensityPref::comfortable), u"comfortable"_s);

    // Read through the provider from the store.
    store->setString(u"dashboard_density"_s, u"comfortable"_s);
    // False is the opposite of the default, so the last check can only pass if the provider really
    // read the store.
    store->setBool(u"dashboard_fill"_s, false);
    auto container = make();
    EXPECT_EQ(container->read(dashboardDensityPrefProvider), DashboardDensityPref::comfortable);
    EXPECT_FALSE(container->read(dashboardFillPrefProvider));
}

TEST_F(DashboardPrefsTest, SettersPublishAndStoreAcrossARestart)
{
    {
        auto container = make();
        std::vector<DashboardDensityPref> seen;
        auto density = container->listen(dashboardDensityPrefProvider,
                                         [&](const DashboardDensityPref &pref) { seen.push_back(pref); });
        auto fill = container->listen(dashboardFillPrefProvider, [](bool) {});
        // No event turn runs between the setters and the checks below, so both the published state
        // and the stored value must be in place when the setter returns. The listener sees compact
        // alone, without the initial automatic.
        container->read(dashboardDensityPrefProvider.notifier()).pref(DashboardDensityPref::compact);
        container->read(dashboardFillPrefProvider.notifier()).isEnabled(false);
        EXPECT_EQ(container->read(dashboardDensityPrefProvider), DashboardDensityPref::compact);
        EXPECT_FALSE(container->read(dashboardFillPrefProvider));
        EXPECT_EQ(seen, std::vector<DashboardDensityPref>{DashboardDensityPref::compact});
        EXPECT_EQ(store->getString(u"dashboard_density"_s), u"compact"_s);
        EXPECT_EQ(store->getBool(u"dashboard_fill"_s), false);
    }
    // A new store on the same file reads the values back.
    store = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    // The second store was built before the assignment released the first, so the values must
    // reach it without help from the first store's destructor.
    auto container = make();
    EXPECT_EQ(container->read(dashboardDensityPrefProvider), DashboardDensityPref::compact);
    EXPECT_FALSE(container->read(dashboardFillPrefProvider));
}
