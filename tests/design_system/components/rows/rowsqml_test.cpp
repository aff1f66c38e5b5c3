// The row, people and status components loaded in QML: their element keys,
// the value placement, attention, selection, nesting and the disclose body.
#include "qml/qmlfixture.h"

#include "design_system/components/buttons/korvofocusring.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/theme/fernlo.h"
#include "settle/windowshown.h"

#include <gtest/gtest.h>

#include <QQmlProperty>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

QString doc(const QString &body)
{
    return u"import QtQuick\nimport Korvo.DesignSystem\n"_s + body;
}

class RowsQmlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerDesignSystemFonts(); }
    // A failed assertion here makes gtest skip the test body, so no test goes on with a window
    // that is not exposed.
    void SetUp() override
    {
        fx.window->show();
        ASSERT_TRUE(korvo::testing::exposed(fx.window.get()));
    }
    // Settles before returning, so callers can read sizes and visibility at once. After changing a
    // property a test has to call settle() itself.
    QQuickItem *make(const QString &body)
    {
        QQuickItem *item = fx.create(doc(body));
        settle();
        return item;
    }
    void settle() { fx.drawn(); }
    QQuickItem *key(QQuickItem *root, const QString &name) { return fx.find<QQuickItem>(root, name); }
    // False both for an element that is hidden and for one that does not exist. Tests that must
    // tell the two apart compare key() with nullptr.
    bool shown(QQuickItem *root, const QString &name)
    {
        QQuickItem *k = key(root, name);
        return k && k->isVisible();
    }

    // A member, so each test starts with its own engine and window. This is the fixture from
    // korvo::testing, which holds its window by smart pointer and offers drawn() and picture().
    korvo::testing::QmlFixture fx;
};

TEST_F(RowsQmlTest, EveryComponentLoads)
{
    const QStringList bodies = {
        u"KorvoSettingCard { width: 300; header: \"H\"; KorvoSettingRow { title: \"T\" } }"_s,
        u"KorvoSwitchRow { width: 300; title: \"T\"; value: true }"_s,
        u"KorvoDiscloseRow { width: 300; title: \"T\" }"_s,
        u"KorvoSegmented { width: 300; segments: [{ value: 1, label: \"A\" }] }"_s,
        u"KorvoListCard { width: 300; title: \"T\" }"_s,
        u"KorvoAvatar { identity: \"ada\" }"_s,
        u"KorvoMemberRow { width: 600; avatar: Component { KorvoAvatar { identity: \"a\" } } name: \"A\"\n"
        "  semanticLabel: \"A\"; rolePill: Component { RolePill { label: \"R\" } } }"_s,
        u"StatusPill { label: \"x\"; statusColor: \"red\" }"_s,
        u"StatusDot { color: \"red\" }"_s,
        u"StatusTile { title: \"t\"; value: \"v\"; statusColor: \"red\" }"_s,
        u"StatCard { width: 200; height: 100; valueText: \"1\"; sparkline: [1, 2] }"_s,
    };
    // A non-fatal check, so one component that does not load does not hide the results of the
    // others.
    for (const QString &body : bodies)
        EXPECT_NE(make(body), nullptr) << body.toStdString();
}

TEST_F(RowsQmlTest, ValueInlineOrReflowedByWidth)
{
    // The two placements are separate elements, and both are checked each time so that a value
    // shown twice or not at all is noticed.
    QQuickItem *wide = make(u"KorvoSettingRow { width: 400; title: \"Sound\"; value: \"Chime\" }"_s);
    EXPECT_TRUE(shown(wide, u"korvo-setting-row-value-inline"_s));
    EXPECT_FALSE(shown(wide, u"korvo-setting-row-value-reflowed"_s));
    // At 90 px the longer title leaves no room beside it, so the value moves to its own place.
    QQuickItem *narrow = make(u"KorvoSettingRow { width: 90; title: \"Notification sound\"; value: \"Chime\" }"_s);
    EXPECT_FALSE(shown(narrow, u"korvo-setting-row-value-inline"_s));
    EXPECT_TRUE(shown(narrow, u"korvo-setting-row-value-reflowed"_s));
}

TEST_F(RowsQmlTest, AttentionReplacesLeadingAndColoursValue)
{
    // A leading icon is set as well, so the attention glyph has to appear even though the row has
    // an icon to show.
    QQuickItem *row = make(u"KorvoSettingRow { width: 400; title: \"Push\"; value: \"Off\"; attention: true\n"
                           "  leadingIcon: Icon.Bell }"_s);
    EXPECT_TRUE(shown(row, u"korvo-setting-row-attention-glyph"_s));
    // key() is dereferenced without a check; this relies on a width of 400 keeping the value
    // inline.
    const QColor valueColor = key(row, u"korvo-setting-row-value-inline"_s)->property("color").value<QColor>();
    // The expected colour comes from the theme the row itself sees, so the test does not depend on
    // the appearance in use.
    EXPECT_EQ(valueColor, Fernlo::of(row)->colors().warningText);
}

TEST_F(RowsQmlTest, SelectedNavigateRowShowsChevronTintAndBar)
{
    // No kind is given, yet the kind glyph shows: navigate is the default, and selection does not
    // remove its chevron.
    QQuickItem *row = make(u"KorvoSettingRow { width: 400; title: \"Dark\"; selected: true }"_s);
    EXPECT_TRUE(shown(row, u"korvo-setting-row-kind-glyph"_s));
    EXPECT_TRUE(shown(row, u"korvo-setting-row-selection-tint"_s));
    EXPECT_TRUE(shown(row, u"korvo-setting-row-selection-bar"_s));
    EXPECT_EQ(key(row, u"korvo-setting-row-selection-bar"_s)->width(), 3);

    // A row that is not selected makes no chrome until it is.
    QQuickItem *plain = make(u"KorvoSettingRow { width: 400; title: \"Light\" }"_s);
    // Compared with nullptr rather than through shown(), because the element must not have been
    // created, not merely be hidden.
    EXPECT_EQ(key(plain, u"korvo-setting-row-selection-tint"_s), nullptr);
    plain->setProperty("selected", true);
    // The tint and the bar are created only after the change, so they have to be given time to
    // appear.
    settle();
    EXPECT_TRUE(shown(plain, u"korvo-setting-row-selection-tint"_s));
    EXPECT_TRUE(shown(plain, u"korvo-setting-row-selection-bar"_s));
    // The bar spans the full row, whatever height the title gives it.
    EXPECT_EQ(key(plain, u"korvo-setting-row-selection-bar"_s)->height(), plain->height());
}

TEST_F(RowsQmlTest, SelectRowWithoutActionIsNotFocusableButPadded)
{
    // The row has neither a tap action nor a selection, so it takes no input and draws no glyph,
    // but the 8 px of padding stay.
    QQuickItem *row = make(u"KorvoSettingRow { width: 400; title: \"Compact\"\n"
                           "  kind: KorvoRowKind.KorvoRowKind.select }"_s);
    EXPECT_FALSE(row->property("interactive").toBool());
    EXPECT_EQ(row->property("kindPadding").toDouble(), 8);
    EXPECT_FALSE(shown(row, u"korvo-setting-row-kind-glyph"_s));
}

TEST_F(RowsQmlTest, NestedCardAndSwitchStepUp)
{
    // The scope alone makes the card nested; the card sets nothing itself and reads the level from
    // its surroundings.
    QQuickItem *scope = make(u"NestedSurfaceScope { width: 300; height: 200\n"
                             "  KorvoSettingCard { width: 300; KorvoSwitchRow { title: \"T\"; value: false } } }"_s);
    const auto colors = Fernlo::of(scope)->colors();
    // Relies on the card being the first visual child of the scope.
    auto *card = scope->childItems().at(0);
    EXPECT_TRUE(card->property("nested").toBool());
    EXPECT_EQ(card->property("radius").toDouble(), 10);
    // The track lies one surface level above its card: raised inside a nested card, nested inside
    // a plain one, as the second half checks.
    EXPECT_EQ(key(scope, u"korvo-switch-row-track"_s)->property("color").value<QColor>(), colors.surfaceRaised);
    EXPECT_TRUE(key(scope, u"korvo-switch-row-thumb"_s));

    // The same card outside the scope is the counterpart: radius 16 instead of 10.
    QQuickItem *plain = make(u"KorvoSettingCard { width: 300; KorvoSwitchRow { title: \"T\"; value: false } }"_s);
    EXPECT_FALSE(plain->property("nested").toBool());
    EXPECT_EQ(plain->property("radius").toDouble(), 16);
    EXPECT_EQ(key(plain, u"korvo-switch-row-track"_s)->property("color").value<QColor>(), colors.surfaceNested);
}

TEST_F(RowsQmlTest, DiscloseRowWithoutAnimationsShowsAndHidesAtOnce)
{
    // Set before the row is created, so that neither the first expansion nor the later collapse
    // runs as an animation the test would have to wait for.
    fx.motion->setReduceMotion(true);
    QQuickItem *row = make(u"KorvoDiscloseRow { width: 300; title: \"More\"; expanded: true\n"
                           "  body: Component { Rectangle { height: 50 } } }"_s);
    // The pointer is used again after the collapse, so the body element must survive it and only
    // shrink to height 0.
    auto *body = key(row, u"korvo-disclose-row-body"_s);
    // The height comes from the Rectangle inside, with nothing added by the row.
    EXPECT_EQ(body->height(), 50);
    EXPECT_EQ(key(row, u"korvo-disclose-row-chevron"_s)->rotation(), 90);
    row->setProperty("expanded", false);
    settle();
    EXPECT_EQ(body->height(), 0);
    // With no closing animation to wait for, both flags must already be false after a single
    // settle().
    EXPECT_FALSE(row->property("keepBody").toBool());
    EXPECT_FALSE(row->property("bodyShown").toBool());
    EXPECT_EQ(key(row, u"korvo-disclose-row-chevron"_s)->rotation(), 0);
}

TEST_F(RowsQmlTest, MemberRowColumnedKeepsEmptyTracks)
{
    // Only the role pill is supplied. The other tracks keep their fixed widths while empty, so
    // cells line up from row to row. Together they take 128 + 160 + 112 + 184 = 584 of the 900 px.
    QQuickItem *row = make(u"KorvoMemberRow { width: 900; density: TeamRowDensity.Columned\n"
                           "  avatar: Component { KorvoAvatar { identity: \"a\" } } name: \"A\"; semanticLabel: \"A\"\n"
                           "  rolePill: Component { RolePill { label: \"R\" } } }"_s);
    EXPECT_EQ(key(row, u"korvo-member-row-state-track"_s)->width(), 128);
    EXPECT_EQ(key(row, u"korvo-member-row-origin-track"_s)->width(), 160);
    EXPECT_EQ(key(row, u"korvo-member-row-role-track"_s)->width(), 112);
    EXPECT_EQ(key(row, u"korvo-member-row-alert-track"_s)->width(), 184);
    EXPECT_TRUE(shown(row, u"korvo-member-row-chevron"_s));
}

TEST_F(RowsQmlTest, AvatarPresenceDot)
{
    // Without a presence the dot stays away, but the ring is drawn regardless.
    QQuickItem *none = make(u"KorvoAvatar { identity: \"ada\" }"_s);
    EXPECT_FALSE(shown(none, u"korvo-avatar-presence-dot"_s));
    EXPECT_TRUE(shown(none, u"korvo-avatar-ring"_s));
    QQuickItem *active = make(u"KorvoAvatar { identity: \"ada\"; presence: AvatarPresence.AvatarPresence.active }"_s);
    EXPECT_TRUE(shown(active, u"korvo-avatar-presence-dot"_s));
    // The identity is a single word, so the initials are its first two letters.
    EXPECT_EQ(active->property("shownInitials").toString(), u"AD"_s);
}

TEST_F(RowsQmlTest, StatusPillDrawsUpperCaseReadsUnchanged)
{
    QQuickItem *pill = make(u"StatusPill { label: \"Critical\"; statusColor: Fernlo.colors.critical\n"
                            "  emphasis: StatusEmphasis.StatusEmphasis.loud }"_s);
    EXPECT_TRUE(pill->property("recipe").isValid());
    // Accessible is an attached type, so its name can be resolved only with the QML context of the
    // pill, where the import is known.
    QQmlProperty name(pill, u"Accessible.name"_s, qmlContext(pill));
    EXPECT_EQ(name.read().toString(), u"Critical"_s);
    bool drawnUpper = false;
    // One matching child is enough. Children without a text property yield an empty string and do
    // not count.
    for (QQuickItem *child : pill->childItems())
        drawnUpper |= child->property("text").toString() == u"CRITICAL"_s;
    EXPECT_TRUE(drawnUpper);
}

TEST_F(RowsQmlTest, StatCardValueBarFollowsTheRoundedCorners)
{
    // The card covers x from 10 to 210 and y from 10 to 110, so its last pixel row is 109. The
    // value colour is pure red, which makes the bar easy to find in the picture.
    QQuickItem *card = make(u"StatCard { x: 10; y: 10; width: 200; height: 100; valueText: \"7\"\n"
                            "  valueColor: \"#ff0000\"; mode: StatColorMode.StatColorMode.value }"_s);
    ASSERT_NE(card, nullptr);
    const QImage shot = fx.window->grabWindow();
    fx.picture(u"rows"_s, u"stat-card-value-bar"_s);
    const qreal dpr = shot.devicePixelRatio();
    // Coordinates are given in window units, while the image is in device pixels: at a ratio of 2
    // the point (11, 60) is read at (22, 120).
    const auto at = [&](double x, double y) { return shot.pixelColor(QPointF(x, y).toPoint() * dpr); };
    // Limits instead of an exact match leave room for blending at the edges.
    const auto isBar = [](const QColor &c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    EXPECT_TRUE(isBar(at(11, 60)));  // along the left edge
    EXPECT_FALSE(isBar(at(10, 10))); // outside the top-left arc
    EXPECT_FALSE(isBar(at(10, 109))); // outside the bottom-left arc
    // One pixel further in on both axes is still outside the curve, so a bar clipped to a plain
    // rectangle would fail here.
    EXPECT_FALSE(isBar(at(11, 11)));
}

} // namespace

TEST_F(RowsQmlTest, FocusRingOnlyInTheKeyboardHighlightMode)
{
    // The tap action makes the row interactive; without one it could not take the focus.
    QQuickItem *row = make(u"KorvoSettingRow { width: 400; title: \"Units\"; tapAction: () => {} }"_s);
    ASSERT_TRUE(row->activeFocusOnTab()); // the row itself takes the focus
    // The focus stays on the row until the end of the test, so only the highlight mode can change
    // what is shown.
    row->forceActiveFocus(Qt::TabFocusReason);
    // The mode is shared rather than owned by the row, so the test sets both states itself and
    // does not rely on the one it finds.
    auto *mode = FocusHighlightMode::instance();
    mode->setKeyboard(false); // as after a pointer press
    settle();
    EXPECT_FALSE(shown(row, u"korvo-focus-ring"_s));
    mode->setKeyboard(true); // as after a key press
    settle();
    EXPECT_TRUE(shown(row, u"korvo-focus-ring"_s));
}
