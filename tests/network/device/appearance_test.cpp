/*
 * Checks how the appearance mode follows from a stored choice and the platform's signals, first
 * through plain functions and then through providers in a container. A stored name becomes a mode;
 * the system mode is resolved against brightness and contrast, while an explicit mode stands as
 * chosen. The fixture shares one preference store and one fake signal source with the container,
 * so a test changes either and reads the resolved mode back. After a change the tests run the
 * pending turns before they look at the result.
 */
#include "core/config/configproviders.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/appearance/portalappearancesource.h"

#include <QDBusVariant>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::AppearanceMode;
using korvo::AppearanceSignals;
using korvo::Brightness;
using korvo::PortalAppearanceSource;

namespace {

// Assigning current changes the signals silently, while set() also announces them, so a test can
// choose whether the providers are told.
class FakeAppearanceSource final : public korvo::AppearanceSignalsSource {
public:
    AppearanceSignals read() override
    {
        ++reads;
        return current;
    }
    // The value is stored before the signal goes out, so a handler that calls read() at once gets
    // the new one.
    void set(AppearanceSignals next)
    {
        current = next;
        Q_EMIT changed();
    }
    AppearanceSignals current;
    // Lets a test prove that the platform was not asked, or not asked again.
    int reads = 0;
};

// Modes are compared as numbers, which googletest prints readably when a check fails.
int modeIndex(AppearanceMode mode)
{
    return static_cast<int>(mode);
}

TEST(AppearanceTest, ResolutionRules)
{
    struct Case {
        AppearanceMode choice;
        AppearanceSignals platform;
        AppearanceMode expected;
    };
    // Under the system choice high contrast counts only with light brightness: light with contrast
    // gives highContrast, but dark with contrast stays dark. The last three rows pair an explicit
    // choice with opposing signals, which must not matter.
    const std::vector<Case> cases = {
        {AppearanceMode::system, {Brightness::dark, true}, AppearanceMode::dark},
        {AppearanceMode::system, {Brightness::light, true}, AppearanceMode::highContrast},
        {AppearanceMode::system, {Brightness::light, false}, AppearanceMode::light},
        {AppearanceMode::system, {Brightness::dark, false}, AppearanceMode::dark},
        {AppearanceMode::light, {Brightness::dark, true}, AppearanceMode::light},
        {AppearanceMode::dark, {Brightness::light, true}, AppearanceMode::dark},
        {AppearanceMode::highContrast, {Brightness::dark, false}, AppearanceMode::highContrast},
    };
    for (const auto &c : cases)
        EXPECT_EQ(modeIndex(korvo::resolveAppearance(c.choice, c.platform)), modeIndex(c.expected))
            << modeIndex(c.choice) << " " << int(c.platform.brightness) << " " << c.platform.highContrast;
}

TEST(AppearanceTest, StoredModeNames)
{
    struct Case {
        std::optional<QString> stored;
        AppearanceMode mode;
    };
    // Names match exactly, case included, so "Light" and "highcontrast" are unknown. Unknown,
    // empty and unset names all give dark, not system.
    const std::vector<Case> cases = {
        {u"system"_s, AppearanceMode::system}, {u"light"_s, AppearanceMode::light},
        {u"dark"_s, AppearanceMode::dark},     {u"highContrast"_s, AppearanceMode::highContrast},
        {std::nullopt, AppearanceMode::dark},  {u"Light"_s, AppearanceMode::dark},
        {u"highcontrast"_s, AppearanceMode::dark}, {QString(), AppearanceMode::dark},
    };
    for (const auto &c : cases)
        EXPECT_EQ(modeIndex(korvo::appearanceModeFromName(c.stored)), modeIndex(c.mode))
            << c.stored.value_or(u"<unset>"_s).toStdString();
    EXPECT_EQ(korvo::appearanceModeName(AppearanceMode::highContrast), u"highContrast"_s);
}

TEST(AppearanceTest, PortalAnswersAreParsed)
{
    // Builds the D-Bus variant wrapper by hand, so nesting the call gives a doubly wrapped answer.
    const auto once = [](const QVariant &v) { return QVariant::fromValue(QDBusVariant(v)); };
    // ReadOne wraps the value once, Read twice.
    EXPECT_EQ(PortalAppearanceSource::portalUInt(once(QVariant(1u))), 1u);
    EXPECT_EQ(PortalAppearanceSource::portalUInt(once(once(QVariant(2u)))), 2u);
    // A bare number without any wrapper is accepted as well.
    EXPECT_EQ(PortalAppearanceSource::portalUInt(QVariant(0u)), 0u);
    // A signed 1 is accepted, but -1 has no unsigned counterpart and gives no value.
    EXPECT_EQ(PortalAppearanceSource::portalUInt(once(QVariant(1))), 1u);
    EXPECT_EQ(PortalAppearanceSource::portalUInt(once(QVariant(-1))), std::nullopt);
    EXPECT_EQ(PortalAppearanceSource::portalUInt(once(QVariant(u"dark"_s))), std::nullopt);
    // QVariant would convert true to 1 by itself, so the parser has to look at the type before it
    // converts.
    EXPECT_EQ(PortalAppearanceSource::portalUInt(once(QVariant(true))), std::nullopt);
    EXPECT_EQ(PortalAppearanceSource::portalUInt(QVariant()), std::nullopt);

    using P = PortalAppearanceSource;
    // Only 1 means dark. The values 2, 0 and 7 and a missing answer all end as light.
    EXPECT_EQ(P::brightnessFromColorScheme(1u), Brightness::dark);
    EXPECT_EQ(P::brightnessFromColorScheme(2u), Brightness::light);
    EXPECT_EQ(P::brightnessFromColorScheme(0u), Brightness::light);
    EXPECT_EQ(P::brightnessFromColorScheme(7u), Brightness::light);
    EXPECT_EQ(P::brightnessFromColorScheme(std::nullopt), Brightness::light);
    EXPECT_TRUE(P::highContrastFromContrast(1u));
    EXPECT_FALSE(P::highContrastFromContrast(0u));
    EXPECT_FALSE(P::highContrastFromContrast(std::nullopt));
}

// Member order matters here: the directory must exist before the store that writes into it, and
// the source and the store before the container that receives them. Destruction runs the other
// way, so the container goes first.
class AppearanceProvidersTest : public ::testing::Test {
protected:
    AppearanceProvidersTest()
        : m_preferences(std::make_shared<korvo::PreferenceStore>(m_dir.filePath(u"prefs.ini"_s)))
        , m_container({korvo::overrideWithValue(korvo::preferencesProvider, m_preferences),
                       korvo::overrideWithValue(korvo::appearanceSignalsSourceProvider,
                                                std::static_pointer_cast<korvo::AppearanceSignalsSource>(m_source))})
    {
    }
    [[nodiscard]] int resolved() { return modeIndex(m_container.read(korvo::resolvedAppearanceProvider)); }

    QTemporaryDir m_dir;
    std::shared_ptr<FakeAppearanceSource> m_source = std::make_shared<FakeAppearanceSource>();
    std::shared_ptr<korvo::PreferenceStore> m_preferences;
    korvo::ProviderContainer m_container;
};

TEST_F(AppearanceProvidersTest, UnsetChoiceIsDarkAndThePlatformIsNotAsked)
{
    // These signals would give highContrast under the system choice, so a dark result can only
    // come from the unset preference.
    m_source->current = {Brightness::light, true};
    EXPECT_EQ(resolved(), modeIndex(AppearanceMode::dark));
    EXPECT_EQ(m_source->reads, 0);
}

TEST_F(AppearanceProvidersTest, SystemChoiceFollowsPlatformChanges)
{
    m_preferences->setString(u"appearance_mode"_s, u"system"_s);
    std::vector<int> seen;
    // The final true delivers the current mode at once. That is why seen starts with light, taken
    // from the default signals before the first set().
    auto subscription = m_container.listen(korvo::resolvedAppearanceProvider,
                                           [&](AppearanceMode mode) { seen.push_back(modeIndex(mode)); }, true);
    m_source->set({Brightness::light, true});
    // Turns are run after each change, so highContrast and dark are resolved and recorded one
    // after the other.
    korvo::runPendingTurns();
    m_source->set({Brightness::dark, true});
    korvo::runPendingTurns();
    EXPECT_EQ(seen, (std::vector<int>{modeIndex(AppearanceMode::light), modeIndex(AppearanceMode::highContrast),
                                      modeIndex(AppearanceMode::dark)}));
}

TEST_F(AppearanceProvidersTest, ChoosingAModeStoresItAndWinsOverThePlatform)
{
    m_preferences->setString(u"appearance_mode"_s, u"system"_s);
    m_source->current = {Brightness::dark, false};
    // The empty listener keeps the resolved mode in use while the choice changes.
    auto subscription = m_container.listen(korvo::resolvedAppearanceProvider, [](AppearanceMode) {});
    EXPECT_EQ(resolved(), modeIndex(AppearanceMode::dark));

    // The platform still reports dark, so a light result shows that the choice wins.
    m_container.read(korvo::appearanceModeProvider.notifier()).mode(AppearanceMode::light);
    korvo::runPendingTurns();
    EXPECT_EQ(resolved(), modeIndex(AppearanceMode::light));
    // The choice is stored by name under the same key that the test wrote at the start.
    EXPECT_EQ(m_preferences->getString(u"appearance_mode"_s), u"light"_s);
}

TEST_F(AppearanceProvidersTest, DisposedSignalsStopObserving)
{
    m_preferences->setString(u"appearance_mode"_s, u"system"_s);
    (void)m_container.read(korvo::platformAppearanceSignalsProvider);
    // Counted after the first read, so a difference later could only come from the change made
    // after disposal.
    const int reads = m_source->reads;
    m_container.dispose();
    // The fixture still owns the source, so the signal goes out as usual; an unchanged count shows
    // that no one reacted to it by reading.
    m_source->set({Brightness::dark, true});
    EXPECT_EQ(m_source->reads, reads);
}

} // namespace
