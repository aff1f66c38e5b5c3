// Every design-system component that offers a tooltip, hovered with the mouse
// as a user would: the tooltip shows, and the component's tap still acts.
#include "qml/delaytimerson.h"
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"

#include "design_system/fonts/korvofonts.h"
#include "design_system/theme/fernlo.h"
#include "settle/settle.h"
#include "settle/windowshown.h"

#include <gtest/gtest.h>

#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The smallest visible tooltip box below `item`, or an empty size when none shows.
QSizeF smallestTooltipBox(const QQuickItem *item)
{
    QSizeF smallest;
    // A hidden item ends the search for its whole subtree, so a closed tooltip is not counted.
    if (!item || !item->isVisible())
        return smallest;
    // The visible box is the popup's inner item, and the tooltip is its QObject parent rather than
    // its visual one. Both classes are private to Qt Quick, hence the match by class name.
    if (item->inherits("QQuickPopupItem") && item->parent() && item->parent()->inherits("QQuickToolTip"))
        return item->size();
    for (const QQuickItem *child : item->childItems()) {
        const QSizeF box = smallestTooltipBox(child);
        // Compared by area. Empty boxes are passed over, so an empty result means that nothing was
        // found.
        if (!box.isEmpty() && (smallest.isEmpty() || box.width() * box.height() < smallest.width() * smallest.height()))
            smallest = box;
    }
    return smallest;
}

// The first visible item named `name`, showing the text `name` or with the
// tooltip `name`.
QQuickItem *hoverTargetIn(QQuickItem *root, const QString &name)
{
    // Skips hidden subtrees, so a component's unused variants cannot be picked. Unlike the search
    // above, root must not be null.
    if (!root->isVisible())
        return nullptr;
    // Reading a property that the item lacks gives an empty string, so name must not be empty or
    // the first visible item would match.
    if (root->objectName() == name || root->property("tooltip").toString() == name
        || (root->inherits("QQuickText") && root->property("text").toString() == name))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = hoverTargetIn(child, name))
            return found;
    return nullptr;
}

struct TooltipCase {
    const char *what;
    // A component inside `host`, which counts its taps in `acts`.
    QString body;
    // Handed to hoverTargetIn, so it may be an object name, a shown text or a tooltip.
    QString target;
    // Left empty when the tooltip should repeat whatever text the target shows.
    QString tooltip;
    // 0 for components given no tap action, which must ignore the click.
    int actsPerClick;
};

class HoverTooltips : public ::testing::Test {
protected:
    static void SetUpTestSuite() { korvo::ds::registerDesignSystemFonts(); }
    void SetUp() override
    {
        fx.window->resize(900, 600);
        fx.window->show();
        // Hover and clicks need a window that is on screen. A failed ASSERT here keeps the test
        // body from running.
        ASSERT_TRUE(korvo::testing::exposed(fx.window.get()));
    }
    // Lets the window lay out and draw.
    void drawn() { fx.drawn(); }
    QStringList tooltips() const { return fx.tooltipTexts(); }
    void moveTo(QPointF scenePos) { fx.hover(scenePos); }

    korvo::testing::QmlFixture fx;
    // Tooltips show after half a second of hover on this clock.
    korvo::testing::VirtualClock delays;
    // Takes a reference to the clock above, so the clock has to be declared first: members are
    // built in order and destroyed in reverse.
    korvo::testing::DelayTimersOn delayTimers{delays};
};

TEST_F(HoverTooltips, ShowOnHoverAndTapsStillAct)
{
    // Too long for the widths used below, so the titles and names are cut and offer their full
    // text as a tooltip.
    const QString longText = u"Boiler house north wing condensate return and feedwater treatment overview "
                             "with the make-up water softeners"_s;
    const std::vector<TooltipCase> cases = {
        {"list card, cut title",
         u"KorvoListCard { width: 260; title: \"%1\"; tapAction: () => host.acts++ }"_s.arg(longText),
         u"korvo-list-card-title"_s, longText, 1},
        {"member row, cut name",
         u"KorvoMemberRow { width: 420; density: TeamRowDensity.Inline; name: \"%1\"; semanticLabel: \"m\"\n"
         "  avatar: Component { KorvoAvatar { identity: \"m\" } }\n"
         "  rolePill: Component { RolePill { label: \"Admin\" } }\n"
         "  tapAction: () => host.acts++ }"_s.arg(longText),
         longText, longText, 1},
        {"identity header, cut title",
         u"KorvoIdentityHeader { width: 300; title: \"%1\"; tappable: true; onTapped: host.acts++ }"_s.arg(longText),
         longText, longText, 1},
        {"status tile value",
         u"StatusTile { width: 200; title: \"Pump\"; value: \"Running\"; statusColor: \"green\"; hasValue: true }"_s,
         u"RUNNING"_s, u"Running"_s, 0},
        {"fitted status tile value",
         u"StatusTile { width: 200; height: 120; fillsSpace: true; title: \"Pump\"; value: \"Tripped\"\n"
         "  statusColor: \"red\"; hasValue: true }"_s,
         u"TRIPPED"_s, u"Tripped"_s, 0},
        {"hero verdict",
         u"LumoHero { width: 860; height: 420; layout: LumoHeroLayout.LumoHeroLayout.commandCenter\n"
         "  heroState: LumoHeroStates.warning(3, 2); onVerdictTapped: host.acts++ }"_s,
         u"korvo-hero-verdict"_s, QString(), 1},
        {"icon button",
         u"KorvoIconButton { objectName: \"b\"; glyph: Icon.RefreshCw; tooltip: \"Refresh\"\n"
         "  onClicked: host.acts++ }"_s,
         u"b"_s, u"Refresh"_s, 1},
        {"time range refresh",
         u"TimeRangeControl { variant: TimeRangeControlVariant.Medium; currentKey: \"1h\"\n"
         "  presets: [{ key: \"1h\", label: \"Last 1 hour\", shortLabel: \"1h\", durationMs: 3600000 }]\n"
         "  refreshable: true; onRefreshRequested: host.acts++ }"_s,
         u"Refresh"_s, u"Refresh"_s, 1},
    };
    for (const TooltipCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Parks the pointer below the host, which ends at y = 510, so the new component is not
        // created under it.
        moveTo({890, 590});
        // The component is placed inside host in the same document, so its handlers can reach
        // host.acts by id.
        QQuickItem *host = fx.create(u"import QtQuick\nimport Korvo.DesignSystem\n"
                                     "Item { id: host; property int acts: 0; x: 10; y: 10; width: 880; height: 500\n"
                                     "%1 }"_s.arg(c.body));
        ASSERT_NE(host, nullptr);
        drawn();
        QQuickItem *target = hoverTargetIn(host, c.target);
        ASSERT_NE(target, nullptr) << c.target.toStdString();
        QString expected = c.tooltip;
        if (expected.isEmpty())
            expected = target->property("text").toString();
        // Nothing may be left over from the case before, or the wait below could succeed without
        // this hover.
        ASSERT_TRUE(tooltips().isEmpty());

        const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
        fx.hover(target);
        // One millisecond short of the delay. Settling then gives a tooltip that comes too early
        // the chance to appear and be caught.
        delays.advance(499);
        korvo::testing::settleUntilQuiet();
        EXPECT_FALSE(tooltips().contains(expected)) << "not before half a second";
        // Completes the 500 ms. The box may still need events to open, hence the wait.
        delays.advance(1);
        EXPECT_TRUE(korvo::testing::waitUntil([&] { return tooltips().contains(expected); }, u"tooltips().contains(expected)"_s))
            << tooltips().join(u'|').toStdString();
        // The box holds the text (at least a line of 12 px with padding).
        const QSizeF box = smallestTooltipBox(fx.window->contentItem());
        // At least 24 px high and 32 px wide, which catches a tooltip that opens with its text
        // collapsed.
        EXPECT_GE(box.height(), 12 + 2 * 6) << c.what;
        EXPECT_GE(box.width(), 2 * 6 + 20) << c.what;
        fx.picture(u"hover-tooltips"_s, QString::fromLatin1(c.what).replace(u' ', u'-').remove(u','));

        // Clicks the hovered point while the tooltip is open. The count shows that neither the
        // tooltip nor the hover handling swallows the tap or doubles it.
        QTest::mouseClick(fx.window.get(), Qt::LeftButton, {}, centre.toPoint());
        EXPECT_EQ(host->property("acts").toInt(), c.actsPerClick);

        moveTo({890, 590});
        EXPECT_TRUE(korvo::testing::waitUntil([&] { return tooltips().isEmpty(); }, u"tooltips().isEmpty()"_s));
        // Each host is built at the same place, so the finished one is hidden to keep it out of
        // the next case.
        host->setVisible(false);
    }
}

TEST_F(HoverTooltips, ListCardBorderFollowsHoverAndPress)
{
    QQuickItem *card = fx.create(u"import QtQuick\nimport Korvo.DesignSystem\n"
                                 "KorvoListCard { x: 20; y: 20; width: 260; title: \"Boilers\"\n"
                                 "  property int acts: 0; tapAction: () => acts++ }"_s);
    ASSERT_NE(card, nullptr);
    drawn();
    const auto colors = korvo::ds::Fernlo::of(card)->colors();
    QObject *box = fx.find<QObject>(card, u"korvo-list-card-box"_s);
    // Read anew at each call, because the colour changes while it glides.
    const auto border = [&] { return QQmlProperty::read(box, u"border.color"_s).value<QColor>(); };
    // Hover and press use the same accent and differ in alpha alone: 0.4 and 0.7.
    const auto accentAt = [&](double alpha) {
        QColor c = colors.accent;
        c.setAlphaF(float(alpha));
        return c;
    };
    const QPoint centre = card->mapToScene({card->width() / 2, card->height() / 2}).toPoint();
    EXPECT_EQ(border(), colors.border);
    // The border glides: step the animations through it.
    korvo::testing::SteppedAnimationDriver animations;
    // Ten steps of 100 ms give the border one second of animation time, which must be enough to
    // reach its end colour.
    const auto glide = [&] {
        for (int i = 0; i < 10; ++i)
            animations.advance(100);
    };

    moveTo(centre);
    glide();
    EXPECT_EQ(border(), accentAt(0.4));
    QTest::mousePress(fx.window.get(), Qt::LeftButton, {}, centre);
    // The pressed flag flips at once; the border needs the glide that follows.
    EXPECT_TRUE(card->property("pressed").toBool());
    glide();
    EXPECT_EQ(border(), accentAt(0.7));
    fx.picture(u"hover-tooltips"_s, u"list-card-pressed"_s);
    QTest::mouseRelease(fx.window.get(), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(card->property("pressed").toBool());
    // Press and release on the same spot make one tap, which also gives the card the focus.
    EXPECT_EQ(card->property("acts").toInt(), 1);
    EXPECT_TRUE(card->hasActiveFocus());

    moveTo({890, 590});
    // The flag clears as soon as the pointer leaves, and the border then glides back to its
    // resting colour although the card keeps the focus.
    EXPECT_FALSE(card->property("hovered").toBool());
    glide();
    EXPECT_EQ(border(), colors.border);
}

} // namespace
