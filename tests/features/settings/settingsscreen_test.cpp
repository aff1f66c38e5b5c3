// The settings screen's rules: measures by width, the visible sections in
// display order, and what the hub, the index and a page draw.
#include "settingstestsections.h"

#include "core/kernel/nextturn.h"
#include "domain/session/actingas.h"
#include "routing/settingsregistry.h"
#include "settingsentries.h"
#include "settingsidentityhost.h"
#include "settingsmetrics.h"
#include "settingsscreenmodel.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Keeps the order of the list, so comparing the result checks which sections are visible and also
// how they are sorted.
QStringList idsOf(const QList<SettingsSection> &sections)
{
    QStringList ids;
    for (const SettingsSection &section : sections)
        ids.append(section.id);
    return ids;
}

// "Card:Alerts[notifications=Push on this device,devices]" and the like.
QString describe(const QList<QObject *> &entries)
{
    // Entries are written in list order and joined by ", ", so one string comparison checks the
    // entries, their order and their state. The cast below is not tested for null, so the lists
    // passed in must hold SettingsEntry objects alone.
    QStringList parts;
    for (QObject *object : entries) {
        auto *entry = qobject_cast<SettingsEntry *>(object);
        const auto kind = QString::fromLatin1(QMetaEnum::fromType<SettingsEntryKind::Kind>().valueToKey(entry->kind()));
        // An entry without a label of its own shows its section id instead. That is why rows read
        // "Row:devices" while index headings read "Label:ALERTS".
        QString part = kind + u':' + (entry->label().isEmpty() ? entry->sectionId() : entry->label());
        // Placement is printed for these two kinds alone, as in "Identity:security@onHub". Cards,
        // rows and labels are written without it.
        if (entry->kind() == SettingsEntryKind::Identity || entry->kind() == SettingsEntryKind::Quick)
            part += u'@' + entry->placement();
        if (entry->selected())
            part += u"*"_s;
        if (!entry->value().isEmpty())
            part += u'=' + entry->value();
        if (!entry->extraRowTitle().isEmpty())
            part += u'+' + entry->extraRowTitle();
        // A card's rows go through this same function, so they carry the same marks inside the
        // brackets.
        if (!entry->rows().isEmpty())
            part += u'[' + describe(entry->rows()) + u']';
        parts.append(part);
    }
    return parts.join(u", "_s);
}

// Each test gets its own fixture and so a fresh container. The container is a member, so it
// outlives the models that screen() hands to the test body.
class SettingsScreenRules : public ::testing::Test {
protected:
    std::unique_ptr<SettingsScreenModel> screen(double width, const QString &sectionId = {}, const QString &childId = {},
                                                const QString &backTo = {})
    {
        // Width and route are set before attachTo, so the model meets the container with its page
        // already chosen. Empty ids mean plain "/settings", and an empty backTo leaves the back
        // title to the model.
        auto model = std::make_unique<SettingsScreenModel>();
        model->setWidth(width);
        model->setSectionId(sectionId);
        model->setChildId(childId);
        model->setBackToTitle(backTo);
        model->attachTo(container);
        return model;
    }
    void viewAs(bool actionsAllowed)
    {
        // Adopting only changes the provider. Running the pending turns lets the models watching
        // it catch up before the test looks at them.
        container.read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"bo"_s, u"Bo"_s, actionsAllowed));
        runPendingTurns();
    }

    // The override puts the test sections in the registry, so the expected lists don't depend on
    // the sections the app itself registers.
    ProviderContainer container{std::vector<Override>{test::testSettingsSections()}};
};

} // namespace

TEST(SettingsMeasures, GuttersPanesAndDetailWidthByWindowWidth)
{
    // The detail is the window less two gutters and 296 for the index and the gap, up to a limit
    // of 960. At 904 that is 904 − 48 − 296 = 560, the first width where both panes fit. At 1600
    // it would be 1240, so the limit applies. Rows sit on both sides of 600, 904 and 1200, where
    // the gutter, the panes and the padding change.
    const struct {
        double width, gutter, padding, detail;
        bool panes;
    } table[] = {
        {599, 16, 20, 599 - 32 - 296, false}, // the most below 600 is 599 − 32
        {600, 24, 20, 600 - 48 - 296, false},
        {903, 24, 20, 903 - 48 - 296, false}, // 855 < 856
        {904, 24, 20, 560, true},
        {1000, 24, 20, 656, true},
        {1199, 24, 20, 1199 - 48 - 296, true},
        {1200, 32, 24, 1200 - 64 - 296, true},
        {1600, 32, 24, 960, true},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.width);
        EXPECT_EQ(SettingsScreen::gutterFor(row.width), row.gutter);
        EXPECT_EQ(SettingsScreen::panePaddingFor(row.width), row.padding);
        EXPECT_EQ(SettingsScreen::detailWidthFor(row.width), row.detail);
        EXPECT_EQ(SettingsScreen::panesFit(row.width), row.panes);
    }
    // With the detail at its limit of 960, the index and the gap must add up to the 296 used in
    // the table: 1256 − 960.
    EXPECT_EQ(kSettingsIndexWidth + kSettingsPaneGap + SettingsScreen::detailWidthFor(1600), 1256);
    EXPECT_EQ(SettingsScreen::paneOuterPaddingFor(1199), 16);
    EXPECT_EQ(SettingsScreen::paneOuterPaddingFor(1200), 24);

    // The flags say whether a section and a child page are open. At 903 they choose between three
    // single pages, while at 904 both combinations tried give the two panes.
    EXPECT_EQ(SettingsScreen::layoutFor(903, false, false), SettingsLayout::hub);
    EXPECT_EQ(SettingsScreen::layoutFor(903, true, false), SettingsLayout::section);
    EXPECT_EQ(SettingsScreen::layoutFor(903, true, true), SettingsLayout::child);
    EXPECT_EQ(SettingsScreen::layoutFor(904, false, false), SettingsLayout::twoPane);
    EXPECT_EQ(SettingsScreen::layoutFor(904, true, true), SettingsLayout::twoPane);

    // Two columns need a width of at least 720 and blocks for the start column as well. End blocks
    // alone stay in one column even at 900.
    EXPECT_TRUE(SettingsScreen::twoColumns(720, true, true));
    EXPECT_FALSE(SettingsScreen::twoColumns(719, true, true)) << "narrower than 720";
    EXPECT_FALSE(SettingsScreen::twoColumns(900, false, true)) << "only end blocks";
}

TEST_F(SettingsScreenRules, VisibleSectionsByGroupThenPositionAndViewAsHidesSecurityAtOnce)
{
    // "developer" is registered too, but its visibility provider answers false, so it is missing
    // here. "view-as" comes last because of its group, although it was registered second.
    EXPECT_EQ(idsOf(container.read(visibleSettingsSectionsProvider)),
              (QStringList{u"security"_s, u"appearance"_s, u"notifications"_s, u"devices"_s, u"view-as"_s}));
    viewAs(true);
    EXPECT_EQ(idsOf(container.read(visibleSettingsSectionsProvider)),
              (QStringList{u"appearance"_s, u"notifications"_s, u"devices"_s, u"view-as"_s}));
    // Ending view-as must bring the section back without a new container, since its visibility is
    // watched and not read once.
    container.read(actingAsProvider.notifier()).expire();
    runPendingTurns();
    EXPECT_EQ(container.read(visibleSettingsSectionsProvider).first().id, u"security"_s);

    // The whole registry goes in here, and the section marked quick is found wherever it stands in
    // the list.
    EXPECT_EQ(quickSettingsSection(container.read(settingsRegistryProvider)->sections())->id, u"appearance"_s);
    EXPECT_FALSE(quickSettingsSection({})) << "no quick section registered yet";
    SettingsSection quick{.id = u"a"_s, .quick = true};
    // Two quick sections are an error in the registration, so the function throws instead of
    // picking one of them.
    EXPECT_THROW((void)quickSettingsSection({quick, quick}), std::logic_error);
    EXPECT_EQ(toString(SettingsSummary{u"On"_s, true}), u"SettingsSummary(On, attention)"_s);
}

TEST_F(SettingsScreenRules, HubAndIndexEntries)
{
    // 500 is below 904 and no section is named, so the hub fills the window.
    const auto hub = screen(500);
    EXPECT_EQ(hub->layout(), SettingsScreenModel::Hub);
    EXPECT_FALSE(hub->hasSection());
    EXPECT_EQ(describe(hub->hubEntries()),
              u"Identity:security@onHub, Quick:appearance@onHub+All appearance settings, "
              u"Card:Alerts[Row:notifications=Push on this device, Row:devices], "
              u"Card:Admin tools[Row:view-as]"_s);
    EXPECT_EQ(qobject_cast<SettingsEntry *>(hub->hubEntries().last())->caption(), u"Only administrators see this"_s);

    // Wide "/settings": the quick section in the detail and selected in the index.
    const auto panes = screen(1000);
    EXPECT_EQ(panes->layout(), SettingsScreenModel::TwoPane);
    // The route names no section, yet the detail pane can't stay empty, so the quick section takes
    // its place.
    EXPECT_EQ(panes->shownSectionId(), u"appearance"_s);
    EXPECT_EQ(panes->backTitle(), QString()) << "no back link in the two panes";
    EXPECT_EQ(describe(panes->indexEntries()),
              u"Identity:security@inIndex, Label:APPEARANCE, Row:appearance*, "
              u"Label:ALERTS, Row:notifications=Push on this device, Row:devices, Label:ADMIN TOOLS, Row:view-as"_s);

    const auto selected = screen(1000, u"security"_s);
    // Taking the first part of the joined text checks the identity entry alone. The star shows
    // that a section named by the route is selected there.
    EXPECT_EQ(describe(selected->indexEntries()).section(u", "_s, 0, 0), u"Identity:security@inIndex*"_s);
    // "security" registers one block without a column and one for the end column, so its two
    // blocks split one and one.
    EXPECT_EQ(selected->blocks().size(), 2);
    EXPECT_EQ(selected->startBlocks().size(), 1);
    EXPECT_EQ(selected->endBlocks().size(), 1);
}

TEST_F(SettingsScreenRules, SummaryChangesUpdateRowsInPlaceAndViewAsRemakesTheHub)
{
    const auto hub = screen(500);
    // Index 2 is the Alerts card, after the identity and quick entries. The pointers are kept so
    // that the test can tell an updated object from a new one with the same text.
    QObject *alertsCard = hub->hubEntries().at(2);
    QObject *notificationsRow = qobject_cast<SettingsEntry *>(alertsCard)->rows().first();
    QSignalSpy remade(hub.get(), &SettingsScreenModel::hubEntriesChanged);

    // The new summary goes through notificationsSummary to the row. Only the row's value and
    // attention may change, and the list around it has to stay.
    container.read(test::summaryState.notifier()).set({u"Push off"_s, true});
    runPendingTurns();
    EXPECT_EQ(remade.count(), 0) << "custom blocks would be made again";
    EXPECT_EQ(hub->hubEntries().at(2), alertsCard);
    auto *row = qobject_cast<SettingsEntry *>(qobject_cast<SettingsEntry *>(alertsCard)->rows().first());
    EXPECT_EQ(row, notificationsRow);
    EXPECT_EQ(row->value(), u"Push off"_s);
    EXPECT_TRUE(row->attention());

    // This changes which sections are visible, so here the list is rebuilt, and just once. The
    // identity entry is gone and the quick one leads.
    viewAs(false);
    EXPECT_EQ(remade.count(), 1);
    EXPECT_TRUE(describe(hub->hubEntries()).startsWith(u"Quick:appearance"_s));
}

TEST_F(SettingsScreenRules, PagesAndTheirBackTitles)
{
    // On a single page the back title is backTo if given, else the parent section for a child and
    // "Settings" for a section. An unknown child falls back to its section, and an unknown section
    // to the hub. In two panes a section has no back title even with backTo set, but a child still
    // names its section.
    const struct {
        double width;
        const char *section, *child, *backTo;
        SettingsScreenModel::Layout layout;
        const char *title, *backTitle;
    } table[] = {
        {800, "security", "", "", SettingsScreenModel::Section, "Sign-in & verification", "Settings"},
        {800, "notifications", "", "Devices", SettingsScreenModel::Section, "Notifications", "Devices"},
        {800, "notifications", "contact-methods", "", SettingsScreenModel::Child, "Ways to reach you", "Notifications"},
        {800, "notifications", "nope", "", SettingsScreenModel::Section, "Notifications", "Settings"},
        {800, "unknown", "", "", SettingsScreenModel::Hub, "", ""},
        {1300, "notifications", "", "Devices", SettingsScreenModel::TwoPane, "Notifications", ""},
        {1300, "notifications", "contact-methods", "", SettingsScreenModel::TwoPane, "Ways to reach you",
         "Notifications"},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(std::string(row.section) + "/" + row.child + " at " + std::to_string(int(row.width)));
        const auto model = screen(row.width, QString::fromUtf8(row.section), QString::fromUtf8(row.child),
                                  QString::fromUtf8(row.backTo));
        EXPECT_EQ(model->layout(), row.layout);
        EXPECT_EQ(model->title(), QString::fromUtf8(row.title));
        EXPECT_EQ(model->backTitle(), QString::fromUtf8(row.backTitle));
    }

    // Narrowing the window keeps the route and drops the quick section from the detail.
    const auto model = screen(1000);
    EXPECT_TRUE(model->hasSection());
    // 903 is one short of the width for two panes. The route was empty all along, so what remains
    // is the hub and not the appearance page.
    model->setWidth(903);
    EXPECT_EQ(model->layout(), SettingsScreenModel::Hub);
    EXPECT_FALSE(model->hasSection());
}

TEST(SettingsIdentityHost, SetsTheBlocksPropertiesAndCarriesItsOpenRequest)
{
    // A small inline item stands in for a section's own block, with the two properties and the
    // signal that the host looks for.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nItem { property string hostPlacement: \"onPage\"; property bool hostSelected;"
                      " signal openRequested() }",
                      QUrl(u"qrc:/test/block.qml"_s));
    std::unique_ptr<QObject> block(component.create());
    // create() returns null if the QML fails to load, and everything below would then read through
    // a null pointer.
    ASSERT_TRUE(block);
    SettingsIdentityHost host;
    // Set before adopting, so this checks that the host hands its present state to a block that
    // arrives later. setSelected below covers a change made afterwards.
    host.setPlacement(u"inIndex"_s);
    host.adopt(block.get());
    EXPECT_EQ(block->property("hostPlacement").toString(), u"inIndex"_s);
    EXPECT_FALSE(block->property("hostSelected").toBool());
    host.setSelected(true);
    EXPECT_TRUE(block->property("hostSelected").toBool()) << "follows the host";

    QSignalSpy opened(&host, &SettingsIdentityHost::openRequested);
    QMetaObject::invokeMethod(block.get(), "openRequested");
    EXPECT_EQ(opened.count(), 1);

    // A block that declares none of them is left alone.
    QObject plain;
    // Setting an undeclared name on a QObject would add a dynamic property, so an invalid value
    // proves that the host wrote nothing.
    host.adopt(&plain);
    EXPECT_FALSE(plain.property("hostPlacement").isValid());
}
