/*
 * Checks the button from the inside out: first the function that picks its colours, border, fill
 * and shadows, then the width and radius arithmetic and the accessible texts, and last the QML
 * button in a window. The look cases come from a table whose expected colours are functions of the
 * palette, so one function serves several appearances. The QML tests share a fixture that loads a
 * small scene with the tested button, a second button as another focus stop and a click counter on
 * the root.
 */
#include "qml/qmlfixture.h"

#include "design_system/components/buttons/korvobuttonlook.h"
#include "design_system/components/buttons/korvobuttonmodel.h"
#include "design_system/components/buttons/korvofocusring.h"
#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/theme/fernlo.h"
#include "settle/windowshown.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

QColor alphaTimes(QColor c, double f)
{
    c.setAlphaF(static_cast<float>(c.alphaF() * f));
    return c;
}

// One row of the look table. The expected colours are function pointers because the palette is
// known only once the row's mode is looked up.
struct LookCase
{
    const char *name;
    AppearanceMode mode;
    KorvoButtonInputs inputs;
    // Expected, from the mode's colours.
    QColor (*content)(const FernloColors &);
    QColor (*border)(const FernloColors &);
    double borderWidth;
    // An empty optional means that no fill is expected at all, which differs from a transparent
    // colour.
    std::optional<QColor> (*fill)(const FernloColors &);
    bool glow;
};

// The flags are given by position and are all bool, so reordering the fields would still compile
// and quietly change the cases. The first is off only for the disabled case, the second on only
// for the busy one, the third marks hover and the last focus.
constexpr KorvoButtonInputs primary{KorvoButtonVariant::primary, true, false, false, false, false};
constexpr KorvoButtonInputs hoveredPrimary{KorvoButtonVariant::primary, true, false, true, false, false};
constexpr KorvoButtonInputs focusedPrimary{KorvoButtonVariant::primary, true, false, false, false, true};
// Every flag is on, so this shows that busy wins over hover and focus.
constexpr KorvoButtonInputs busyHoveredPrimary{KorvoButtonVariant::primary, true, true, true, true, true};
constexpr KorvoButtonInputs hoveredSecondary{KorvoButtonVariant::secondary, true, false, true, true, true};
// Hover is on here as well, to show that a disabled button ignores it.
constexpr KorvoButtonInputs disabledPrimary{KorvoButtonVariant::primary, false, false, true, false, false};

QColor accent(const FernloColors &c) { return c.accent; }
QColor muted(const FernloColors &c) { return c.textMuted; }
QColor mutedFaint(const FernloColors &c) { return alphaTimes(c.textMuted, 0.14); }
QColor textPrimary(const FernloColors &c) { return c.textPrimary; }
QColor subtle(const FernloColors &c) { return c.borderSubtle; }
QColor black(const FernloColors &) { return QColor(Qt::black); }
std::optional<QColor> noFill(const FernloColors &) { return std::nullopt; }
std::optional<QColor> accentTint(const FernloColors &c) { return alphaTimes(c.accent, 0.16); }
std::optional<QColor> mutedTint(const FernloColors &c) { return alphaTimes(c.textMuted, 0.14); }

// Only the dark primary button glows, and only when hovered or focused. High contrast answers
// hover with a black border instead, and keeps a width of 2 and no fill throughout.
const LookCase kLooks[] = {
    {"dark primary idle", AppearanceMode::dark, primary, accent, accent, 1, accentTint, false},
    {"dark primary hovered glows", AppearanceMode::dark, hoveredPrimary, accent, accent, 1, accentTint, true},
    {"dark primary focused glows", AppearanceMode::dark, focusedPrimary, accent, accent, 1, accentTint, true},
    {"dark busy takes no emphasis", AppearanceMode::dark, busyHoveredPrimary, accent, accent, 1, accentTint, false},
    {"dark secondary never changes", AppearanceMode::dark, hoveredSecondary, textPrimary, subtle, 1, noFill, false},
    {"dark disabled", AppearanceMode::dark, disabledPrimary, muted, mutedFaint, 1, mutedTint, false},
    {"light primary hovered looks idle", AppearanceMode::light, hoveredPrimary, accent, accent, 1, accentTint, false},
    {"high contrast primary idle", AppearanceMode::highContrast, primary, accent, accent, 2, noFill, false},
    {"high contrast primary hovered", AppearanceMode::highContrast, hoveredPrimary, accent, black, 2, noFill, false},
    {"high contrast busy keeps accent", AppearanceMode::highContrast, busyHoveredPrimary, accent, accent, 2, noFill, false},
    {"high contrast disabled", AppearanceMode::highContrast, disabledPrimary, muted, muted, 2, noFill, false},
};

TEST(KorvoButtonLook, FollowsTheColourTableAndTheInteractiveEmphasis)
{
    for (const LookCase &c : kLooks) {
        // Adds the row's name to a failure message, as all rows share the same checks.
        SCOPED_TRACE(c.name);
        const FernloColors &colors = FernloColors::forAppearance(c.mode);
        const KorvoButtonLook look = korvoButtonLook(colors, FernloEffects::forAppearance(c.mode),
                                                     FernloElevation::forAppearance(c.mode), c.inputs);
        EXPECT_EQ(look.content, c.content(colors));
        EXPECT_EQ(look.border, c.border(colors));
        EXPECT_EQ(look.borderWidth, c.borderWidth);
        EXPECT_EQ(look.fill, c.fill(colors));
        // The table holds only whether there is a glow; the next test looks at the shadows
        // themselves.
        EXPECT_EQ(!look.shadows.isEmpty(), c.glow);
    }
}

TEST(KorvoButtonLook, DarkGlowIsTheAccentGlowsTwoShadows)
{
    const auto look = korvoButtonLook(FernloColors::forAppearance(AppearanceMode::dark),
                                      FernloEffects::forAppearance(AppearanceMode::dark),
                                      FernloElevation::forAppearance(AppearanceMode::dark), hoveredPrimary);
    ASSERT_EQ(look.shadows.size(), 2);
    // Colour and alpha are checked apart: rgb() ignores the alpha, which should be 0.45 × 0.55 =
    // 0.2475, within 0.01.
    EXPECT_EQ(look.shadows[0].color.rgb(), QColor(0xFF14A5D8).rgb());
    EXPECT_NEAR(look.shadows[0].color.alphaF(), 0.45 * 0.55, 0.01);
    EXPECT_EQ(look.shadows[0].blurRadius, 8);
    EXPECT_EQ(look.shadows[1].blurRadius, 16);
}

TEST(KorvoButtonWidth, AddsPaddingAndTheIcon)
{
    // Without an icon 32 is added to the text width of 50, and the icon adds another 26, giving
    // 108.
    EXPECT_EQ(korvoButtonWidthFor(50, 4, false), 82);
    EXPECT_EQ(korvoButtonWidthFor(50, 4, true), 108);
}

// The name falls back to the label while no semantic label is set. Being busy goes into the
// description, so the name stays the same.
TEST(KorvoButtonModel, AnnouncesTheSemanticLabelWhenGiven)
{
    KorvoButtonModel model;
    model.setLabel(u"Save"_s);
    EXPECT_EQ(model.accessibleName(), u"Save"_s);
    model.setSemanticLabel(u"Save the report"_s);
    EXPECT_EQ(model.accessibleName(), u"Save the report"_s);
    EXPECT_EQ(model.accessibleDescription(), QString());
    model.setBusy(true);
    EXPECT_EQ(model.accessibleName(), u"Save the report"_s);
    EXPECT_EQ(model.accessibleDescription(), u"Busy"_s);
}

TEST(KorvoFocusRing, InflatesEveryCornerByTheOutset)
{
    const CornerRadii radii{{10, 10}, {0, 0}, {4, 6}, {10, 2}};
    const CornerRadii inflated = inflateRadius(radii, 2);
    // Both radii of each corner grow by 2, so {4, 6} becomes {6, 8} and a square corner becomes
    // rounded by 2.
    EXPECT_EQ(inflated, (CornerRadii{{12, 12}, {2, 2}, {6, 8}, {12, 4}}));
}

class KorvoButtonQml : public ::testing::Test {
protected:
    // Runs once before the suite's first test, since the width checks measure text in the design
    // system's fonts.
    static void SetUpTestSuite() { registerDesignSystemFonts(); }

    // Loads a new scene with the given properties on the button and remembers its root for
    // clicks(). If loading fails it returns null and leaves the remembered root alone, so callers
    // assert the result first.
    QQuickItem *button(const QString &properties)
    {
        QQuickItem *root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
Item {
    property int clicks: 0
    KorvoButton { objectName: "button"; x: 20; y: 20; onClicked: parent.clicks++; %1 }
    KorvoButton { objectName: "other"; x: 20; y: 100; label: "Other"; variant: KorvoButtonVariant.Secondary }
}
)"_s.arg(properties));
        if (!root)
            return nullptr;
        m_root = root;
        return root->findChild<QQuickItem *>(u"button"_s);
    }
    // Valid only after button() has succeeded, as the root is null until then.
    [[nodiscard]] int clicks() const { return m_root->property("clicks").toInt(); }

    korvo::testing::QmlFixture f;
    QQuickItem *m_root = nullptr;
};

// The width computed without a button has to agree with the one QML lays out, to within one pixel,
// with and without the icon.
TEST_F(KorvoButtonQml, MeasuredWidthMatchesTheLaidOutButton)
{
    for (const bool withIcon : {false, true}) {
        QQuickItem *b = button(withIcon ? u"label: \"Acknowledge\"; icon: Icon.Plus; variant: KorvoButtonVariant.Primary"_s
                                        : u"label: \"Acknowledge\"; variant: KorvoButtonVariant.Primary"_s);
        ASSERT_NE(b, nullptr);
        const double measured = korvoButtonMeasuredWidth(b, u"Acknowledge"_s, withIcon);
        EXPECT_NEAR(measured, b->implicitWidth(), 1.0) << "icon " << withIcon;
        auto painter = paintedTextPainter(b, flType(b).label.font(), u"Acknowledge"_s);
        // The painter has no width to report until it has been laid out.
        painter->layout();
        // 32 is the padding and 58 is the same padding plus 26 for the icon, as in the width test
        // above.
        EXPECT_DOUBLE_EQ(measured, painter->width() + (withIcon ? 58 : 32));
    }
}

TEST_F(KorvoButtonQml, BusyKeepsTheSizeShowsTheSpinnerAndRefusesActivation)
{
    QQuickItem *b = button(u"label: \"Acknowledge\"; variant: KorvoButtonVariant.Primary"_s);
    ASSERT_NE(b, nullptr);
    // Taken before the button turns busy, so the comparison below catches any jump in size.
    const QSizeF idle(b->implicitWidth(), b->implicitHeight());
    auto *spinner = b->findChild<QQuickItem *>(u"korvo-button-spinner"_s);
    auto *content = b->findChild<QQuickItem *>(u"korvo-button-content"_s);
    ASSERT_TRUE(spinner && content);
    EXPECT_FALSE(spinner->isVisible());

    b->setProperty("busy", true);
    EXPECT_EQ(QSizeF(b->implicitWidth(), b->implicitHeight()), idle);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(spinner->width(), 16);
    EXPECT_EQ(content->opacity(), 0);
    EXPECT_FALSE(b->property("interactive").toBool());

    // Triggers the button without mouse or keyboard, so the refusal has to come from the button's
    // own handling of busy.
    QMetaObject::invokeMethod(b, "activated");
    QMetaObject::invokeMethod(b, "activate");
    EXPECT_EQ(clicks(), 0);
    b->setProperty("busy", false);
    // The same call counts once busy is off, which shows that the zero above wasn't a call that
    // went nowhere.
    QMetaObject::invokeMethod(b, "activated");
    EXPECT_EQ(clicks(), 1);
}

TEST_F(KorvoButtonQml, HeightIsTheMinimumOrLargeTarget)
{
    QQuickItem *b = button(u"label: \"Go\"; variant: KorvoButtonVariant.Secondary"_s);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->implicitHeight(), 44);
    b->setProperty("tall", true);
    EXPECT_EQ(b->implicitHeight(), 48);
    // Here the minimum target is as large as the tall one, so turning tall off no longer lowers
    // the height from 48 to 44.
    Fernlo::of(b)->setAppearance(AppearanceMode::highContrast); // minimum target 48
    b->setProperty("tall", false);
    EXPECT_EQ(b->implicitHeight(), 48);
}

TEST_F(KorvoButtonQml, DisabledButtonIsMutedAndNotFocusable)
{
    QQuickItem *b = button(u"label: \"Save\"; variant: KorvoButtonVariant.Primary; enabled: false"_s);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->activeFocusOnTab());
    // Asks for the focus directly, since leaving the tab order alone wouldn't stop code from
    // focusing the button.
    b->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_FALSE(b->hasActiveFocus());
    auto *look = b->findChild<KorvoButtonModel *>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->contentColor(), FernloColors::forAppearance(AppearanceMode::dark).textMuted);
}

TEST_F(KorvoButtonQml, RingFollowsKeyboardFocusNotAMouseClick)
{
    QQuickItem *b = button(u"label: \"Save\"; variant: KorvoButtonVariant.Primary"_s);
    ASSERT_NE(b, nullptr);
    auto *ringItem = qobject_cast<KorvoFocusRingItem *>(b);
    ASSERT_NE(ringItem, nullptr);
    f.window->show();
    // Simulated input needs a window that is really on screen, so the test stops here if it isn't
    // exposed.
    ASSERT_TRUE(korvo::testing::exposed(f.window.get()));

    // A click focuses it without a ring.
    QTest::mouseClick(f.window.get(), Qt::LeftButton, {}, b->mapToScene({10, 10}).toPoint());
    EXPECT_TRUE(b->hasActiveFocus());
    EXPECT_FALSE(ringItem->showRing());
    EXPECT_EQ(clicks(), 1);

    // Tab away and back: the keyboard shows the ring, 2 outside with radius 12.
    QTest::keyClick(f.window.get(), Qt::Key_Tab);
    QTest::keyClick(f.window.get(), Qt::Key_Backtab);
    ASSERT_TRUE(b->hasActiveFocus());
    EXPECT_TRUE(ringItem->showRing());
    auto *ring = b->findChild<QQuickItem *>(u"korvo-focus-ring"_s);
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    // The ring starts 2 outside the button on the left and top, and is 4 wider to reach 2 beyond
    // the right edge too.
    EXPECT_EQ(ring->position(), QPointF(-2, -2));
    EXPECT_EQ(ring->width(), b->width() + 4);
    EXPECT_EQ(ring->property("radius").toDouble(), 12);

    QTest::keyClick(f.window.get(), Qt::Key_Return);
    QTest::keyClick(f.window.get(), Qt::Key_Space);
    // One click from the mouse, then one each from Return and Space.
    EXPECT_EQ(clicks(), 3);
}

} // namespace
