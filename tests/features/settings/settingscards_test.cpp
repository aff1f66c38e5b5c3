// Card blocks: what a section page's card blocks hold as their providers
// change, and the sample section inside the running app, used by pointer and
// by keys (Tab, Space, Return) only.
#include "settingscardsection.h"
#include "settingstestsections.h"
#include "shell/signedinapp.h"

#include "qml/qmlfixture.h"
#include "settle/settle.h"

#include "core/kernel/nextturn.h"
#include "features/settings/state/reducemotion.h"
#include "features/settings/state/preferencessection.h"
#include "features/settings/ui/registersettings.h"
#include "features/shell/state/approuterprovider.h"
#include "routing/approuter.h"
#include "routing/featureregistries.h"
#include "routing/ui/routerview.h"
#include "settingsentries.h"
#include "settingsscreenmodel.h"
#include "ui/links/linklauncher.h"
#include "ui/modal/modalhost.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// "Toggle Haptics on|A light tap on each press #e154" and the like.
QStringList describeRows(QAbstractItemModel *items)
{
    // Tests compare these strings whole, so the order of the parts is fixed: kind, label, toggle
    // state, value, attention mark, subtitle, icon.
    QStringList rows;
    for (int i = 0; i < items->rowCount(); ++i) {
        // Read through the model's role and not from the section's declaration, so the text shows
        // what a view would be given.
        const auto row = items->data(items->index(i, 0), SettingsItemRowsModel::RowRole).value<SettingsItemRow>();
        // A custom row is named by its QML file, since it is drawn by its own component and not
        // from a label.
        QString text = QString::fromLatin1(QMetaEnum::fromType<SettingsItemKind::Kind>().valueToKey(row.kind)) + u' '
            + (row.kind == SettingsItemKind::Custom ? row.component.fileName() : row.label);
        if (row.kind == SettingsItemKind::Toggle)
            text += row.on ? u" on"_s : u" off"_s;
        // Empty parts leave no mark. A navigate row with the value "2 ways", attention and an icon
        // reads "Navigate Ways to reach you=2 ways! #e10f", while a value row with no text is just
        // "Value Version".
        if (!row.value.isEmpty())
            text += u'=' + row.value;
        if (row.attention)
            text += u'!';
        if (!row.subtitle.isEmpty())
            text += u'|' + row.subtitle;
        // A negative icon means that the row has none. The number is written in hex to match the
        // icon codes in the declarations.
        if (row.icon >= 0)
            text += u" #"_s + QString::number(row.icon, 16);
        rows.append(text);
    }
    return rows;
}

// Drives the settings page's model without a window. The sample cards provider holds the state,
// change() edits it, and the tests read the resulting blocks and rows.
class SettingsCardState : public ::testing::Test {
protected:
    SettingsCardState()
    {
        // The section is added before the model attaches to the container, so the model finds
        // "sample" on its first read.
        registry->add(0, test::sampleCardSection());
        model.setWidth(700);
        model.setSectionId(u"sample"_s);
        model.attachTo(container);
    }
    // Reads the list afresh on each call, so that blocks that came or went since the last call are
    // seen.
    [[nodiscard]] QList<SettingsEntry *> body() const
    {
        QList<SettingsEntry *> entries;
        for (QObject *object : model.blocks())
            entries.append(qobject_cast<SettingsEntry *>(object));
        return entries;
    }
    void change(const std::function<void(test::SampleCardState &)> &edit)
    {
        // Edits a copy and sets it as a whole, so several fields changed in one edit reach the
        // listeners as a single new state. The pending turns are run before returning, so callers
        // can check the rows at once.
        test::SampleCards &cards = container.read(test::sampleCards.notifier());
        test::SampleCardState state = cards.now();
        edit(state);
        cards.set(state);
        runPendingTurns();
    }

    // Kept non-const here so that the constructor can add the section; the container gets the same
    // object through a const pointer.
    std::shared_ptr<SettingsRegistry> registry = std::make_shared<SettingsRegistry>();
    ProviderContainer container{std::vector<Override>{
        overrideWithValue(settingsRegistryProvider, std::shared_ptr<const SettingsRegistry>(registry))}};
    // Declared after the container it attaches to, so it is destroyed first.
    SettingsScreenModel model;
};

} // namespace

TEST_F(SettingsCardState, TheVisibleBlocksAndItemsWithWhatEachRowShows)
{
    const QList<SettingsEntry *> entries = body();
    // The count is asserted before entries are taken by index below.
    ASSERT_EQ(entries.size(), 3); // "More" is hidden
    EXPECT_EQ(entries.at(0)->kind(), SettingsEntryKind::CardBlock);
    EXPECT_EQ(entries.at(0)->title(), u"Sample"_s);
    EXPECT_EQ(describeRows(entries.at(0)->items()),
              (QStringList{
                  u"Toggle Haptics on|A light tap on each press #e154"_s,
                  u"Navigate Ways to reach you=2 ways! #e10f"_s,
                  u"Action Sign out #e18e"_s, // the destructive glyph, not its own
                  u"Action Clear cache|Frees 12 MB #e11e"_s,
                  u"Link Privacy policy #e0f9"_s,
                  u"Link Status page #e0cc"_s,
                  u"Value Version=4.2.0"_s,
                  u"Value Build=812"_s,
                  u"Custom TestBlockNote.qml"_s,
              }));
    // A card whose items are all hidden keeps its header and has no rows.
    EXPECT_EQ(entries.at(1)->kind(), SettingsEntryKind::CardBlock);
    EXPECT_EQ(entries.at(1)->title(), u"Nothing here"_s);
    // The empty card is still an entry of its own, so a page keeps its place for a card whose
    // items are all hidden.
    EXPECT_EQ(entries.at(1)->items()->rowCount(), 0);
    // Custom blocks are drawn as before.
    EXPECT_EQ(entries.at(2)->kind(), SettingsEntryKind::Block);
    EXPECT_EQ(entries.at(2)->component(), QUrl(u"qrc:/test/TestBlockNote.qml"_s));
}

TEST_F(SettingsCardState, ProvidersThatChangeUpdateTheRowsAndBlocksWhileShown)
{
    // Both pointers are taken once and used through the whole test: a block whose items change
    // must keep its entry and its row model.
    SettingsEntry *sample = body().at(0);
    QAbstractItemModel *items = sample->items();
    // The two spies tell an in-place update from a rebuild. A reset would make a view create its
    // rows anew and lose the keyboard focus.
    QSignalSpy resets(items, &QAbstractItemModel::modelReset);
    QSignalSpy changes(items, &QAbstractItemModel::dataChanged);

    // A value the rows show changes the row in place.
    change([](test::SampleCardState &s) {
        // Two fields change in one edit, so two rows report a change, one each, and the other
        // seven stay silent.
        s.haptics = false;
        s.version = std::nullopt;
    });
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(describeRows(items).at(0), u"Toggle Haptics off|A light tap on each press #e154"_s);
    EXPECT_EQ(describeRows(items).at(6), u"Value Version"_s); // none: no text

    // An item leaves and comes back; the block stays the same entry.
    change([](test::SampleCardState &s) { s.buildShown = false; });
    // Compared by pointer: the same entry object must survive the change, not just one with the
    // same title.
    EXPECT_EQ(body().at(0), sample);
    EXPECT_FALSE(describeRows(items).contains(u"Value Build=812"_s));
    // Nine rows were shown, so eight remain.
    EXPECT_EQ(items->rowCount(), 8);
    change([](test::SampleCardState &s) { s.buildShown = true; });
    // Back at index 7, its declared place between the version and the custom row, and not appended
    // at the end.
    EXPECT_EQ(describeRows(items).at(7), u"Value Build=812"_s);

    // A hidden block comes in its declaration place.
    change([](test::SampleCardState &s) { s.moreShown = true; });
    QStringList titles;
    for (SettingsEntry *entry : body())
        titles.append(entry->title());
    // "More" comes second because it is declared between the other two cards. The empty title at
    // the end belongs to the custom block.
    EXPECT_EQ(titles, (QStringList{u"Sample"_s, u"More"_s, u"Nothing here"_s, QString()}));
    EXPECT_EQ(model.endBlocks().size(), 1);
}

namespace {

// Shows the sample section inside the signed-in app and works its rows by pointer and keys. After
// each action the tests check both the row on screen and the state behind it.
class SettingsCardScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The app's own sections and the test sections share one registry, so a sample row can
        // lead to another page. All are registered before the router is read and the window shown.
        registerSettings(*app.registries);
        test::registerTestSettingsSections(app.registries->settings);
        test::registerSampleCardSection(app.registries->settings);
        app.container->read(reduceMotionProvider.notifier()).isEnabled(true);
        attachContainer(&qml.engine, app.container.get());
        router = app.container->read(appRouterProvider);
        routing::RouterView::attachRouter(&qml.engine, router.get());
        qml.settler = [this] { settle(); };
        // A fatal failure in SetUp() keeps the test body from running, so the tests need not check
        // the window again.
        ASSERT_TRUE(qml.show(QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s), QSize(700, 1100)));
        router->go(u"/settings"_s);
        // Pushed on top of the settings page, so the section is opened from its parent as a user
        // would open it.
        router->push(u"/settings/sample"_s);
        settle();
    }
    void TearDown() override
    {
        // The scene goes while the container and the router it uses still exist.
        qml.clear();
        (void)korvo::testing::settleUntilQuiet();
    }
    void settle()
    {
        (void)korvo::testing::settleUntilQuiet();
        // Moves the virtual clock, so no real time passes. The settling before it lets transitions
        // start, and the one after it runs what their end sets off.
        app.clock.advance(1000); // route transitions end
        (void)korvo::testing::settleUntilQuiet();
    }

    // The shown row of the sample titled `title`.
    [[nodiscard]] QQuickItem *row(const QString &title) const { return rowIn(qml.shown(), title); }
    // Searches depth first and gives the first match. A hidden item ends the search of its whole
    // branch, so rows on a covered page are not found, and null means that no such row is on
    // screen.
    static QQuickItem *rowIn(QQuickItem *root, const QString &title)
    {
        if (!root || !root->isVisible())
            return nullptr;
        // Both tests are needed: the name prefix picks out settings rows, and the title tells them
        // apart.
        if (root->objectName().startsWith(u"settings-item-"_s) && root->property("title").toString() == title)
            return root;
        for (QQuickItem *child : root->childItems()) {
            if (QQuickItem *found = rowIn(child, title))
                return found;
        }
        return nullptr;
    }
    // Tabs until `target` has the keyboard focus; false when it never does.
    bool tabTo(QQuickItem *target)
    {
        // The limit makes a row that takes no focus end in false after 40 presses. A null target
        // gives false at once, so tabTo(row(...)) can be called without checking the row first.
        for (int i = 0; i < 40 && target && !target->hasActiveFocus(); ++i) {
            QTest::keyClick(qml.window.get(), Qt::Key_Tab);
            settle();
        }
        return target && target->hasActiveFocus();
    }
    void key(Qt::Key key)
    {
        // Goes to the item that has the focus, so the tests call tabTo() first.
        QTest::keyClick(qml.window.get(), key);
        settle();
    }
    [[nodiscard]] test::SampleCardState sample() const
    {
        // Read from the provider and not from the row, so a test can tell a changed state from a
        // row that only looks changed.
        return app.container->read(test::sampleCards.notifier()).now();
    }
    [[nodiscard]] QString snackText() const
    {
        // Empty when there is no host, no bar or the bar is hidden, so an empty text means that no
        // message is showing.
        auto *host = modal::ModalHost::of(qml.window->contentItem());
        QObject *bar = host ? host->snackBar() : nullptr;
        return bar && bar->property("visible").toBool() ? bar->property("text").toString() : QString();
    }

    // Must stay declared before app: members are initialized in this order, and the launcher given
    // to app copies this pointer.
    std::shared_ptr<QList<QUrl>> launched = std::make_shared<QList<QUrl>>();
    korvo::testing::SignedInApp app{
        korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}}), {}, {},
        {overrideWithValue(settingsLinkLauncherProvider,
                           LinkLauncher([launched = launched](QUrl url) -> QCoro::Task<bool> {
                               // The link is recorded before the answer is given, so a failed
                               // launch is in the list too. Only the privacy link succeeds, which
                               // gives the tests one link of each outcome.
                               launched->append(url);
                               co_return url == test::kSamplePrivacy;
                           }))}};
    std::shared_ptr<routing::AppRouter> router;
    // Declared last, so the window is destroyed before the router and the app it shows.
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

} // namespace

TEST_F(SettingsCardScreen, AToggleFlipsByClickAndBySpace)
{
    QQuickItem *toggle = row(u"Haptics"_s);
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->property("value").toBool());
    // The switch is turned off by pointer and on again by key, so each way of using it has to make
    // a visible change.
    qml.click(toggle);
    settle();
    EXPECT_FALSE(sample().haptics);
    EXPECT_FALSE(row(u"Haptics"_s)->property("value").toBool());

    // The row is looked up again after the click; tabTo() fails if it is no longer shown.
    ASSERT_TRUE(tabTo(row(u"Haptics"_s)));
    key(Qt::Key_Space);
    EXPECT_TRUE(sample().haptics);
    EXPECT_TRUE(row(u"Haptics"_s)->property("value").toBool());
    // The row was updated in place: the focus stays on it.
    EXPECT_TRUE(row(u"Haptics"_s)->hasActiveFocus());
}

TEST_F(SettingsCardScreen, ANavigateRowShowsItsSummaryAndGoesToItsTargetByReturn)
{
    QQuickItem *navigate = row(u"Ways to reach you"_s);
    ASSERT_TRUE(navigate);
    // The text and the attention flag come from the target's summary; the row only passes them on.
    EXPECT_EQ(navigate->property("value").toString(), u"2 ways"_s);
    EXPECT_TRUE(navigate->property("attention").toBool());

    ASSERT_TRUE(tabTo(navigate));
    key(Qt::Key_Return);
    EXPECT_EQ(router->location(), u"/settings/notifications/contact-methods"_s);

    // Returns to the section, so that the click starts from the same place as the key did.
    router->go(u"/settings/sample"_s);
    settle();
    ASSERT_TRUE(row(u"Ways to reach you"_s));
    qml.click(row(u"Ways to reach you"_s));
    settle();
    EXPECT_EQ(router->location(), u"/settings/notifications/contact-methods"_s);
}

TEST_F(SettingsCardScreen, ADestructiveActionShowsTheFixedGlyphAndRunsByClickAndByKeys)
{
    QQuickItem *signOut = row(u"Sign out"_s);
    ASSERT_TRUE(signOut);
    // The sample gives this action an icon of its own, but the destructive one wins. "Clear cache"
    // beside it is not destructive and keeps its icon.
    EXPECT_EQ(signOut->property("leadingIcon").toInt(), 0xE18E);
    EXPECT_EQ(row(u"Clear cache"_s)->property("leadingIcon").toInt(), 0xE11E);

    qml.click(signOut);
    settle();
    EXPECT_EQ(sample().signOuts, 1);
    ASSERT_TRUE(tabTo(row(u"Sign out"_s)));
    // Return and Space each run the action once: one click and two keys make three.
    key(Qt::Key_Return);
    key(Qt::Key_Space);
    EXPECT_EQ(sample().signOuts, 3);
    // The action runs in place, without leaving the page.
    EXPECT_EQ(router->location(), u"/settings/sample"_s);
}

TEST_F(SettingsCardScreen, ALinkOpensOutsideAndOneThatCannotSaysSoAndStays)
{
    qml.click(row(u"Privacy policy"_s));
    settle();
    EXPECT_EQ(*launched, QList<QUrl>{test::kSamplePrivacy});
    // A link that opened says nothing, so the message below can only come from the one that
    // failed.
    EXPECT_EQ(snackText(), QString());

    ASSERT_TRUE(tabTo(row(u"Status page"_s)));
    key(Qt::Key_Return);
    // The failing link was tried as well: it is in the list after the first one, and the message
    // follows from the launcher's answer.
    EXPECT_EQ(*launched, (QList<QUrl>{test::kSamplePrivacy, test::kSampleStatus}));
    EXPECT_EQ(snackText(), u"Couldn't open Status page"_s);
    EXPECT_EQ(router->location(), u"/settings/sample"_s);
    EXPECT_TRUE(row(u"Status page"_s));
}

TEST_F(SettingsCardScreen, AValueRowShowsItsTextAndTakesNoKeys)
{
    QQuickItem *version = row(u"Version"_s);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->property("value").toString(), u"4.2.0"_s);
    EXPECT_FALSE(version->property("interactive").toBool());
    // Tab never lands on it.
    EXPECT_FALSE(tabTo(version));
}

TEST_F(SettingsCardScreen, AnItemAndABlockThatComeAndGoWhileShownLeaveNoGap)
{
    QQuickItem *build = row(u"Build"_s);
    ASSERT_TRUE(build);
    QQuickItem *note = qml.visibleItem(u"test-block-note"_s);
    QQuickItem *card = qml.visibleItem(u"settings-card-block"_s);
    ASSERT_TRUE(note && card);
    // Measured before anything changes, as the row is gone by the time its height is needed.
    const qreal cardHeight = card->height();
    const qreal rowHeight = build->height();
    qml.picture(u"settings-cards"_s, u"sample"_s);

    // The build row leaves while the page is shown, with the keyboard on the toggle.
    ASSERT_TRUE(tabTo(row(u"Haptics"_s)));
    test::SampleCards &cards = app.container->read(test::sampleCards.notifier());
    test::SampleCardState state = cards.now();
    state.buildShown = false;
    cards.set(state);
    settle();
    EXPECT_FALSE(row(u"Build"_s));
    EXPECT_EQ(row(u"Version"_s)->property("value").toString(), u"4.2.0"_s);
    // One row and its divider fewer, nothing in their place.
    EXPECT_NEAR(card->height(), cardHeight - rowHeight - 1, 1.5);

    // A block comes in between: the blocks stay 16 apart.
    state.moreShown = true;
    cards.set(state);
    settle();
    QQuickItem *region = row(u"Region"_s);
    ASSERT_TRUE(region);
    QList<qreal> tops;
    QList<qreal> bottoms;
    // Goes through the cards in their order on the page, so that index 0 and 1, and 1 and 2, are
    // neighbours in the lists below.
    for (const QString &title : {u"Sample"_s, u"More"_s, u"Nothing here"_s}) {
        QQuickItem *found = nullptr;
        // A std::function because the walk calls itself. All three cards have the same object
        // name, so the header is compared too, and the first visible match is kept.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!found && item->isVisible() && item->objectName() == u"settings-card-block"_s
                && item->property("header").toString() == title)
                found = item;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(qml.shown());
        ASSERT_TRUE(found) << title.toStdString();
        // Mapped to the scene, because each card's own position is relative to its parent and
        // could not be compared with another's.
        const QRectF box = found->mapRectToScene(QRectF(0, 0, found->width(), found->height()));
        tops.append(box.top());
        bottoms.append(box.bottom());
    }
    // The gap runs from the bottom of one card to the top of the next, so a card that ends at 400
    // needs the next one at 416, give or take 0.5.
    EXPECT_NEAR(tops.at(1) - bottoms.at(0), 16, 0.5);
    EXPECT_NEAR(tops.at(2) - bottoms.at(1), 16, 0.5);
    qml.picture(u"settings-cards"_s, u"sample-changed"_s);
}

TEST_F(SettingsCardScreen, ThePreferencesSectionSwitchesHapticsForThisDevice)
{
    router->go(u"/settings"_s);
    router->push(u"/settings/preferences"_s);
    settle();
    QQuickItem *haptics = row(u"Haptics"_s);
    ASSERT_TRUE(haptics);
    EXPECT_TRUE(haptics->property("value").toBool()) << "on by default";
    // The sample section has a row titled "Haptics" too; the subtitle shows that this one belongs
    // to the preferences section.
    EXPECT_EQ(haptics->property("subtitle").toString(), u"Vibration on alerts and key actions"_s);
    EXPECT_EQ(app.container->read(preferencesSummaryProvider), (SettingsSummary{u"Haptics on"_s, false}));

    qml.click(haptics);
    settle();
    EXPECT_FALSE(row(u"Haptics"_s)->property("value").toBool());
    EXPECT_EQ(app.container->read(preferencesSummaryProvider), (SettingsSummary{u"Haptics off"_s, false}));
    // Checked in the stored preferences as well as in the provider, so a switch that changed only
    // the state in memory would fail.
    EXPECT_EQ(app.preferences->getBool(u"haptics_enabled"_s), false) << "kept on this device";

    ASSERT_TRUE(tabTo(row(u"Haptics"_s)));
    key(Qt::Key_Space);
    EXPECT_TRUE(row(u"Haptics"_s)->property("value").toBool());
    // Switching back is stored as well, so the saved value follows the row in both directions.
    EXPECT_EQ(app.preferences->getBool(u"haptics_enabled"_s), true);
}
