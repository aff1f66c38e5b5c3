/*
 * Checks that one theme object per QML engine serves both QML bindings and C++ callers. The
 * fixture loads a probe whose properties are bound to tokens; a test then changes the theme from
 * C++ or QML and reads the probe to see whether the bindings followed. The later tests build
 * engines of their own, for a theme asked for before QML has read it and for the text scale that
 * an element attaches to its subtree. An engine must know the module's import path before it is
 * given a component.
 */
#include "design_system/theme/fernlo.h"
#include "design_system/theme/fernlotext.h"
#include "qml/steppedanimationdriver.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QSignalSpy>

#include <memory>


using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// QML reading the singleton the way components do.
constexpr auto kProbe = R"(
import QtQuick
import Korvo.DesignSystem
QtObject {
    property color surface: Fernlo.colors.surface
    property bool hasHighlight: Fernlo.colors.hasHighlight
    property real minTarget: Fernlo.spacing.minTarget
    property int bodyPixels: Fernlo.type.body.font.pixelSize
    property real bodySize: Fernlo.type.body.fontSize
    property real dialogRadius: Fernlo.elevation.dialogRadius
    property int quick: Fernlo.motion.quick
    property int curveType: Fernlo.motion.curve.type
    property bool plain: Fernlo.effects.criticalEmphasis.plain
    property bool criticalGlow: Fernlo.effects.criticalEmphasis.hasGlow
    property real glowBlur: Fernlo.effects.criticalEmphasis.glow.blurRadius
    property bool analytic: Fernlo.effects.criticalEmphasis.glow.technique === GlowTechnique.GlowTechnique.analyticRRect
    property real intensity: Fernlo.effects.intensity
    property color track: Fernlo.dataViz.track
    property bool dark: Fernlo.dark
    property bool isHighContrast: Fernlo.appearance === AppearanceMode.AppearanceMode.highContrast
    property int compact: Fernlo.formFactorFor(599.9)
    property int medium: Fernlo.formFactorFor(600)
    property int large: Fernlo.formFactorFor(1200)
    property bool mediumMatches: Fernlo.formFactorFor(800) === KorvoFormFactor.KorvoFormFactor.medium
    property color graded: Fernlo.textGradeOf("#ffc53d", "#ffffff")
    property color badge: Fernlo.readableForeground("#ffffff", "#ffffff", "#000000")
}
)";

// Each test gets its own engine and probe, so an appearance, wall mount or transition set in one
// test does not carry into the next.
class FernloSingletonTest : public ::testing::Test
{
protected:
    // The assertions here are fatal, and gtest skips the test body after a fatal failure in SetUp,
    // so tests use m_probe and m_fernlo without checking them.
    void SetUp() override
    {
        m_engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&m_engine);
        component.setData(kProbe, QUrl(u"qrc:/test/probe.qml"_s));
        m_probe.reset(component.create());
        ASSERT_TRUE(m_probe) << component.errorString().toStdString();
        m_fernlo = Fernlo::of(m_probe.get());
        ASSERT_NE(m_fernlo, nullptr);
    }

    // The name must match a property of kProbe exactly: QObject answers an unknown one with an
    // invalid QVariant, which converts to 0 or false.
    QVariant read(const char *name) const { return m_probe->property(name); }

    // Declared before m_probe so that it is destroyed after it; the probe's bindings still belong
    // to a live engine while the probe goes.
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_probe;
    // Not owned: Fernlo::of hands out the engine's own object, valid while m_engine lives.
    Fernlo *m_fernlo = nullptr;
};

TEST_F(FernloSingletonTest, QmlReadsTheDarkThemeByDefault)
{
    EXPECT_EQ(m_fernlo->appearance(), AppearanceMode::dark);
    EXPECT_EQ(m_fernlo->theme(), fernloTheme(AppearanceMode::dark));
    EXPECT_EQ(read("surface").value<QColor>().rgba(), 0xFF121A21u);
    EXPECT_TRUE(read("hasHighlight").toBool());
    EXPECT_EQ(read("minTarget").toDouble(), 44);
    EXPECT_EQ(read("bodyPixels").toInt(), 15);
    EXPECT_EQ(read("dialogRadius").toDouble(), 24);
    EXPECT_EQ(read("quick").toInt(), 200);
    EXPECT_EQ(read("curveType").toInt(), int(QEasingCurve::OutCubic));
    EXPECT_FALSE(read("plain").toBool());
    EXPECT_TRUE(read("criticalGlow").toBool());
    EXPECT_EQ(read("glowBlur").toDouble(), 16);
    EXPECT_TRUE(read("analytic").toBool());
    EXPECT_EQ(read("track").value<QColor>().rgba(), 0xFF617381u);
    EXPECT_TRUE(read("dark").toBool());
    EXPECT_EQ(read("compact").toInt(), int(KorvoFormFactor::compact));
    EXPECT_EQ(read("medium").toInt(), int(KorvoFormFactor::medium));
    EXPECT_EQ(read("large").toInt(), int(KorvoFormFactor::large));
    EXPECT_TRUE(read("mediumMatches").toBool());
    // 4.5:1 is the WCAG minimum for normal text. The yellow passed in reaches only about 1.6:1 on
    // white, so it has to come back changed.
    EXPECT_GE(m_fernlo->contrastRatio(read("graded").value<QColor>(), Qt::white), 4.5);
    EXPECT_EQ(read("badge").value<QColor>(), QColor(Qt::black));

    // C++ items created by QML reach the same theme through the accessors.
    EXPECT_EQ(flColors(m_probe.get()), FernloColors::dark());
    EXPECT_EQ(flSpacing(m_probe.get()).minTarget, 44);
}

TEST_F(FernloSingletonTest, SwitchingTheAppearanceUpdatesBindings)
{
    // A spy counts only what is emitted after it is made, so both come before the first switch.
    QSignalSpy themeSpy(m_fernlo, &Fernlo::themeChanged);
    QSignalSpy modeSpy(m_fernlo, &Fernlo::appearanceChanged);

    m_fernlo->setAppearance(AppearanceMode::highContrast);
    // No transition duration is set in this test, so the new theme is in place as soon as
    // setAppearance returns and the probe can be read at once.
    EXPECT_EQ(themeSpy.count(), 1);
    EXPECT_EQ(modeSpy.count(), 1);
    EXPECT_EQ(m_fernlo->theme(), fernloTheme(AppearanceMode::highContrast));
    EXPECT_TRUE(read("isHighContrast").toBool());
    EXPECT_FALSE(read("dark").toBool());
    EXPECT_EQ(read("surface").value<QColor>().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(read("minTarget").toDouble(), 48);
    EXPECT_EQ(read("bodySize").toDouble(), 18);
    EXPECT_TRUE(read("plain").toBool());
    EXPECT_FALSE(read("hasHighlight").toBool());

    m_fernlo->setAppearance(AppearanceMode::highContrast);
    EXPECT_EQ(themeSpy.count(), 1) << "no signal without a change";

    // The app may also switch from QML.
    QQmlExpression toLight(qmlContext(m_probe.get()), m_probe.get(),
                           u"Fernlo.appearance = AppearanceMode.AppearanceMode.light"_s);
    (void)toLight.evaluate();
    EXPECT_FALSE(toLight.hasError()) << toLight.error().toString().toStdString();
    EXPECT_EQ(m_fernlo->appearance(), AppearanceMode::light);
    EXPECT_EQ(read("surface").value<QColor>().rgba(), 0xFFFFFFFFu);
    // Light and high contrast both have a white surface; this size, 44 against 48, tells them
    // apart.
    EXPECT_EQ(read("minTarget").toDouble(), 44);

    m_fernlo->setWallMount(true);
    EXPECT_EQ(m_fernlo->theme(), wallMountOverlay(fernloTheme(AppearanceMode::light)));
    // The wall mount is kept apart from the mode: it still dims the effects to 0.6 after the
    // switch to dark, and turning it off gives back the cached dark theme itself.
    m_fernlo->setAppearance(AppearanceMode::dark);
    EXPECT_DOUBLE_EQ(read("intensity").toDouble(), 0.6);
    m_fernlo->setWallMount(false);
    EXPECT_DOUBLE_EQ(read("intensity").toDouble(), 1.0);
    EXPECT_EQ(m_fernlo->theme(), fernloTheme(AppearanceMode::dark));
}

TEST_F(FernloSingletonTest, TransitionBlendsThenLandsOnTheCachedTheme)
{
    // The blend runs on Qt's animation clock, moved a frame at a time.
    korvo::testing::SteppedAnimationDriver animations;
    // Without a duration the switch would be immediate, as in the test above, and no blend could
    // be seen.
    m_fernlo->setTransitionDuration(120);
    QSignalSpy themeSpy(m_fernlo, &Fernlo::themeChanged);
    m_fernlo->setAppearance(AppearanceMode::highContrast);
    EXPECT_EQ(m_fernlo->targetTheme(), fernloTheme(AppearanceMode::highContrast));

    bool sawBlend = false;
    // 120 ms at 16 ms a frame takes about eight steps; the limit of 100 only ends the loop if the
    // blend never lands.
    for (int i = 0; i < 100 && m_fernlo->theme() != m_fernlo->targetTheme(); ++i) {
        animations.advance(16);
        const double minTarget = flSpacing(m_fernlo->theme().get()).minTarget;
        // Strictly between 44 and 48 can only be a blended value. The result is kept once true,
        // because the last frame reads 48.
        sawBlend = sawBlend || (minTarget > 44 && minTarget < 48);
    }
    // Pointers are compared: the blend must end on the shared cached object, not on an equal copy.
    EXPECT_EQ(m_fernlo->theme(), fernloTheme(AppearanceMode::highContrast));
    EXPECT_TRUE(sawBlend);
    EXPECT_EQ(read("minTarget").toDouble(), 48);
}

// C++ may ask for the theme before any QML of the engine has read it (a
// component that shows no token): it is made then, and QML gets the same one.
TEST(FernloOfTest, MakesTheSingletonForAnEngineWhoseQmlHasNotReadIt)
{
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Korvo.DesignSystem\nQtObject {}\n",
                      QUrl(u"qrc:/test/tokenless.qml"_s));
    std::unique_ptr<QObject> tokenless(component.create());
    ASSERT_TRUE(tokenless) << component.errorString().toStdString();

    Fernlo *theme = Fernlo::of(tokenless.get());
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(Fernlo::of(tokenless.get()), theme);
    // Evaluating the bare name yields the instance QML uses; a different pointer would mean C++
    // had made a second one.
    QQmlExpression fromQml(qmlContext(tokenless.get()), tokenless.get(), u"Fernlo"_s);
    EXPECT_EQ(fromQml.evaluate().value<QObject *>(), theme);
}

// A subtree's text scale: set on an element, read by everything below it
// (items declared, loaded later, or objects inside items), replaced by a
// nearer one, followed when it changes; the hero set enlarges only the caps
// labels; C++ reaches the same set through flType.
TEST(FernloTextTest, AnEnclosingElementScalesTheTypeOfItsSubtree)
{
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Korvo.DesignSystem
Item {
    property alias bodyAlone: alone.font.pixelSize
    Text { id: alone; font: FernloText.type.body.font }
    Item {
        objectName: "board"
        FernloText.scale: 1.3
        Column {
            Text { objectName: "body"; font: FernloText.type.body.font }
            Loader {
                sourceComponent: Text { objectName: "loaded"; font: FernloText.type.meta.font }
            }
            QtObject { objectName: "inner"; property real size: FernloText.type.overline.fontSize }
            Item {
                FernloText.scale: 1.0
                Text { objectName: "card"; font: FernloText.type.body.font }
            }
        }
    }
    Item {
        FernloText.wallMountHero: true
        Text { objectName: "hero"; font: FernloText.type.overline.font }
        Text { objectName: "heroBody"; font: FernloText.type.body.font }
    }
}
)",
                      QUrl(u"qrc:/test/textscale.qml"_s));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    // Gives -1 for a missing item, so a wrong name or an unloaded component fails instead of
    // matching a size.
    auto pixels = [&](const char *name) {
        auto *item = root->findChild<QQuickItem *>(QString::fromLatin1(name));
        return item ? item->property("font").value<QFont>().pixelSize() : -1;
    };
    EXPECT_EQ(root->property("bodyAlone").toInt(), 15);
    EXPECT_EQ(pixels("body"), 20) << "15 × 1.3 = 19.5";
    EXPECT_EQ(pixels("loaded"), 17) << "13 × 1.3 = 16.9";
    // fontSize keeps the fraction, 16.9 here, while a font's pixelSize is a whole number and gives
    // 17.
    EXPECT_DOUBLE_EQ(root->findChild<QObject *>(u"inner"_s)->property("size").toDouble(), 13 * 1.3);
    EXPECT_EQ(pixels("card"), 15) << "a nearer scale of 1 wins";
    EXPECT_EQ(pixels("hero"), 18);
    EXPECT_EQ(pixels("heroBody"), 15);

    auto *body = root->findChild<QQuickItem *>(u"body"_s);
    EXPECT_DOUBLE_EQ(flType(body).body.fontSize, 15 * 1.3);
    // The nearer scale replaces the outer one: multiplied they would give 15 × 1.3 × 1.0 = 19.5.
    EXPECT_DOUBLE_EQ(flType(root->findChild<QQuickItem *>(u"card"_s)).body.fontSize, 15);
    EXPECT_DOUBLE_EQ(flType(root.get()).body.fontSize, 15);

    auto *board = root->findChild<QQuickItem *>(u"board"_s);
    // With false, no attached object is created: the one found is the one the QML made by setting
    // FernloText.scale.
    auto *scope = qobject_cast<FernloText *>(qmlAttachedPropertiesObject<FernloText>(board, false));
    ASSERT_TRUE(scope);
    scope->setScale(2);
    EXPECT_EQ(pixels("body"), 30);
    EXPECT_EQ(pixels("loaded"), 26);
    EXPECT_EQ(pixels("card"), 15);
    scope->setScale(-1);
    EXPECT_EQ(pixels("body"), 15) << "a factor that is not above 0 counts 1";
}

} // namespace
