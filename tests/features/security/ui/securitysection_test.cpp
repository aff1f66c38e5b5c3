// The section as the settings registry holds it, and its visibility while
// an administrator views the app as someone else.
#include "securityuifixture.h"

#include "features/security/ui/registersecurity.h"
#include "routing/featureregistries.h"
#include "routing/settingsregistry.h"

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Registers the security feature into a registry the test owns and serves that registry to the
// container. The first test inspects the registered section directly, the second goes through the
// provider that filters sections by visibility.
class Section : public SecurityUiFixture {
protected:
    void SetUp() override
    {
        // Registration has to come before the container is made: overrides() builds the
        // container's registry from registries.settings at that moment, so a section added
        // afterwards would not be in it.
        registerSecurity(registries);
        SecurityUiFixture::SetUp();
    }
    std::vector<Override> overrides() override
    {
        std::vector<Override> given = SecurityUiFixture::overrides();
        // Added to the base overrides rather than replacing them, so the security clients, the
        // clock and the fakes stay in place.
        given.push_back(
            overrideWithValue(settingsRegistryProvider, std::make_shared<const SettingsRegistry>(registries.settings)));
        return given;
    }

    FeatureRegistries registries;

    [[nodiscard]] bool offered()
    {
        for (const SettingsSection &section : container->read(visibleSettingsSectionsProvider)) {
            if (section.id == u"security"_s)
                return true;
        }
        return false;
    }
};

TEST_F(Section, IsRegisteredWithItsFiveBlocksInTheirColumns)
{
    const std::optional<SettingsSection> section = sectionById(registries.settings.sections(), u"security"_s);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->title, u"Sign-in & verification"_s);
    EXPECT_EQ(section->description, u"Passkeys, codes and the devices that can verify it is you."_s);
    EXPECT_EQ(section->icon, char32_t(0xE1FF));
    EXPECT_EQ(section->group, SettingsGroup::identity);
    EXPECT_EQ(section->position, 1);
    EXPECT_EQ(section->visible, &securitySectionVisibleProvider);
    EXPECT_FALSE(section->quick);
    EXPECT_EQ(section->summary, nullptr);
    EXPECT_TRUE(section->children.isEmpty());

    QStringList blocks;
    // Blocks are compared as one ordered list, so a block that is missing, moved or put in the
    // other column fails. ASSERT_TRUE leaves the test before custom() is dereferenced when it is
    // null.
    for (const SettingsBlock &block : section->blocks) {
        EXPECT_EQ(block.visible, nullptr);
        ASSERT_TRUE(block.custom());
        blocks << block.custom()->component.toString()
                + (block.column == SettingsColumn::start ? u" start"_s : u" end"_s);
    }
    EXPECT_EQ(blocks, (QStringList{
                          u"qrc:/qt/qml/Korvo/Security/SecurityEntryBlock.qml start"_s,
                          u"qrc:/qt/qml/Korvo/Security/PasskeyLoginCard.qml end"_s,
                          u"qrc:/qt/qml/Korvo/Security/ApprovalDevicesCard.qml end"_s,
                          u"qrc:/qt/qml/Korvo/Security/MobileNumberCard.qml start"_s,
                          u"qrc:/qt/qml/Korvo/Security/EmailCodesCard.qml end"_s,
                      }));
}

TEST_F(Section, LeavesTheVisibleSectionsWhileViewingAsSomeoneAndComesBackAfter)
{
    makeContainer();
    // Held until the end of the test, so the list is being listened to while the acting session
    // starts and expires.
    Subscription keep = container->listen(visibleSettingsSectionsProvider, [](const QList<SettingsSection> &) {});
    EXPECT_TRUE(offered());
    viewAs(true); // even with actions allowed
    EXPECT_FALSE(offered());
    container->read(actingAsProvider.notifier()).expire();
    // viewAs() settles by itself, but expire() is called on the notifier directly, so the pending
    // turns are run here before the list is read again.
    runPendingTurns();
    EXPECT_TRUE(offered());
}

} // namespace
