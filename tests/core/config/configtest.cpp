/*
 * Checks how a slug becomes a Grafana address, that preferences keep their types when the store is
 * reopened, and what the platform switches do on native. The slug tests call one function with a
 * domain and a list of overrides. The store test writes a real INI in a temporary folder and reads
 * it back through a second store. Each test builds its own data, so they can run in any order.
 */
#include "core/config/appconfig.h"
#include "core/config/grafanaconfig.h"
#include "core/config/platformswitches.h"
#include "core/config/preferencestore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace korvo;

TEST(GrafanaConfig, SlugBecomesHostOnlyWhenItIsADnsLabel)
{
    const QString domain = QStringLiteral("sites.example");
    struct Case {
        const char *slug;
        const char *expected; // nullptr: no configuration
    } cases[] = {
        {"plant-7", "https://plant-7.sites.example"},
        {"a", "https://a.sites.example"},
        {"0north", "https://0north.sites.example"},
        {"", nullptr},
        {"-plant", nullptr},
        {"plant-", nullptr},
        {"Plant", nullptr},
        {"evil.com/x", nullptr},
        {"evil.com#", nullptr},
        {"a@b", nullptr},
        {"plant 7", nullptr},
        {"..", nullptr},
    };
    for (const auto &c : cases) {
        const auto cfg = grafanaConfigForSlug(QString::fromUtf8(c.slug), domain, {});
        if (!c.expected) {
            EXPECT_FALSE(cfg.has_value()) << c.slug;
            // Refused slugs stop here, as both cfg and c.expected are empty and must not be read
            // below.
            continue;
        }
        ASSERT_TRUE(cfg.has_value()) << c.slug;
        EXPECT_EQ(cfg->baseUrl.toString(), QString::fromUtf8(c.expected));
        EXPECT_EQ(cfg->slug, QString::fromUtf8(c.slug));
    }
    // A DNS label has at most 63 characters: 63 plus one is refused, exactly 63 is accepted.
    EXPECT_FALSE(grafanaConfigForSlug(QString(63, u'a') + u'b', domain, {}).has_value());
    EXPECT_TRUE(grafanaConfigForSlug(QString(63, u'a'), domain, {}).has_value());
}

TEST(GrafanaConfig, OverrideTableWinsOverTheDomain)
{
    const QList<GrafanaConfig> overrides{{QUrl(QStringLiteral("https://localhost:8443/grafana/demo")), QStringLiteral("demo")}};
    // The domain alone would also give a valid address for demo, so the result shows which source
    // wins. The override's port and path are kept whole.
    const auto cfg = grafanaConfigForSlug(QStringLiteral("demo"), QStringLiteral("sites.example"), overrides);
    ASSERT_TRUE(cfg);
    EXPECT_EQ(cfg->baseUrl.toString(), QStringLiteral("https://localhost:8443/grafana/demo"));
}

TEST(PreferenceStore, TypedValuesSurviveAReopen)
{
    QTemporaryDir dir;
    // The folder sub does not exist yet, so the store has to create it for the values to last.
    const QString path = dir.filePath(QStringLiteral("sub/prefs.ini"));
    {
        auto store = PreferenceStore::load(path);
        store->setBool(QStringLiteral("demo_session"), true);
        store->setInt(QStringLiteral("count"), 42);
        store->setDouble(QStringLiteral("ratio"), 0.25);
        // In an INI an unquoted comma separates list items, so this text must come back as one
        // string. The lists of one and of no items below are the shapes that a plain INI value can
        // confuse with a string or a missing value.
        store->setString(QStringLiteral("mode"), QStringLiteral("dark, really"));
        store->setStringList(QStringLiteral("one"), {QStringLiteral("only")});
        store->setStringList(QStringLiteral("two"), {QStringLiteral("a"), QStringLiteral("b")});
        store->setStringList(QStringLiteral("none"), {});
        store->setString(QStringLiteral("gone"), QStringLiteral("x"));
        store->remove(QStringLiteral("gone"));
    }
    auto store = PreferenceStore::load(path);
    EXPECT_EQ(store->getBool(QStringLiteral("demo_session")), true);
    EXPECT_EQ(store->getInt(QStringLiteral("count")), 42);
    EXPECT_EQ(store->getDouble(QStringLiteral("ratio")), 0.25);
    EXPECT_EQ(store->getString(QStringLiteral("mode")), QStringLiteral("dark, really"));
    EXPECT_EQ(store->getStringList(QStringLiteral("one")), QStringList{QStringLiteral("only")});
    EXPECT_EQ(store->getStringList(QStringLiteral("two")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(store->getStringList(QStringLiteral("none")), QStringList());
    EXPECT_FALSE(store->contains(QStringLiteral("gone")));
    // Text that is no boolean reads as nullopt, not as false.
    EXPECT_EQ(store->getBool(QStringLiteral("mode")), std::nullopt);
    EXPECT_EQ(store->getInt(QStringLiteral("missing")), std::nullopt);
}

TEST(PlatformSwitches, RedirectFailsAndOriginIsTheBaseAddress)
{
    try {
        redirectTo(QStringLiteral("https://example.invalid"));
        FAIL() << "redirectTo returned";
    } catch (const UnsupportedOperationError &e) {
        // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(e.what(), "redirectTo is web-only; the cookie-BFF login flow must not run on native.");
    }
    FixedConfig cfg(QStringLiteral("https://api.example:8443/v1/"), {}, {}, {});
    // The origin keeps scheme, host and port and drops the path /v1/.
    EXPECT_EQ(currentOrigin(cfg), QStringLiteral("https://api.example:8443"));
    EXPECT_TRUE(ProdConfig().isProdConfig());
    EXPECT_FALSE(cfg.isProdConfig());
}
