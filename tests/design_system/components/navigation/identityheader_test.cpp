/*
 * Covers the identity header, the brand pictures and how the mark is loaded. Small QML scenes are
 * built in a fixture, and items are then looked up by object name or read through their
 * properties. The brand tests compare pictures at three levels: the files in the module's
 * resources, what the reader returns for a name, and the pixels that reach the window. The last
 * test needs a process in which Qt's image-format plug-ins are still untouched, so it runs its
 * scene in a child process and reports back through the exit code.
 */
#include "navtestsupport.h"
#include "qml/qmlfixture.h"

#include "design_system/components/navigation/brandpictures.h"
#include "design_system/components/navigation/korvonavigation.h"
#include "design_system/theme/fernlo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLoggingCategory>

#include <cstdlib>
#include <limits>

using namespace Qt::StringLiterals;
using namespace korvo::ds;
using korvo::ds::test::itemNamed;

namespace {

const QString kLong = u"Astrid Berglund-Montgomery, night-shift operations supervisor"_s;

// The same long text overflows one line at 200 wide but fits in three. An infinite or non-number
// width counts as no limit, so nothing can be cut there.
TEST(IdentityHeader, TitleOverflowsOnlyWhenCutAtAFiniteWidth)
{
    test::useDesignFonts();
    korvo::testing::QmlFixture f;
    QQuickItem *context = f.create(u"import QtQuick\nItem {}"_s);
    QFont body(u"Inter"_s);
    body.setPixelSize(15);
    EXPECT_TRUE(identityTitleOverflows(context, 1, body, kLong, 200));
    EXPECT_FALSE(identityTitleOverflows(context, 3, body, kLong, 200));
    EXPECT_FALSE(identityTitleOverflows(context, 1, body, u"Ann"_s, 200));
    EXPECT_FALSE(identityTitleOverflows(context, 1, body, kLong, std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(identityTitleOverflows(context, 1, body, kLong, std::numeric_limits<double>::quiet_NaN()));
}

QQuickItem *makeHeader(korvo::testing::QmlFixture &f, const QString &props)
{
    // Fonts have to be registered before the item is created, since whether a title is cut at 260
    // wide depends on the measured text.
    test::useDesignFonts();
    return f.create(uR"(
import QtQuick
import Korvo.DesignSystem
KorvoIdentityHeader {
    width: 260
    leading: FernloMark { size: 40 }
    semanticLabel: "About"
    %1
}
)"_s.arg(props));
}

TEST(KorvoIdentityHeader, ChevronAndTooltipFollowTheInputs)
{
    korvo::testing::QmlFixture f;
    // With neither tappable nor selected set, the header is a plain label: no chevron and no tab
    // stop, yet it still keeps a height of at least 44.
    QQuickItem *plain = makeHeader(f, u"title: \"Korvo\""_s);
    EXPECT_FALSE(itemNamed(plain, u"korvo-identity-header-chevron"_s)->isVisible());
    EXPECT_FALSE(plain->property("titleCut").toBool());
    EXPECT_FALSE(plain->activeFocusOnTab());
    EXPECT_GE(plain->height(), 44);

    // The first arg() puts the long title into the properties, and makeHeader then puts those into
    // the scene. The title does not fit, so titleCut turns true.
    QQuickItem *tappable = makeHeader(f, u"title: \"%1\"; tappable: true; selected: true"_s.arg(kLong));
    EXPECT_TRUE(itemNamed(tappable, u"korvo-identity-header-chevron"_s)->isVisible());
    EXPECT_TRUE(tappable->property("titleCut").toBool());
    EXPECT_TRUE(tappable->activeFocusOnTab());
    EXPECT_TRUE(itemNamed(tappable, u"korvo-identity-header-selection-bar"_s)->isVisible());
}

TEST(Brand, PicturesAreInTheModuleAndTheLockupFollowsTheThemeBrightness)
{
    const QString base = u":/qt/qml/Korvo/DesignSystem/assets/brand/"_s;
    const QImage mark(base + u"fernlo_mark.png"_s);
    const QImage dark(base + u"fernlo_lockup_dark.png"_s);
    const QImage light(base + u"fernlo_lockup_light.png"_s);
    // These are fatal checks because the sizes and the comparison below mean nothing for a picture
    // that failed to load.
    ASSERT_FALSE(mark.isNull());
    ASSERT_FALSE(dark.isNull());
    ASSERT_FALSE(light.isNull());
    EXPECT_EQ(mark.width(), mark.height());
    EXPECT_GT(dark.width(), 3 * dark.height());
    EXPECT_NE(dark, light);

    korvo::testing::QmlFixture f;
    QQuickItem *lockup = f.create(u"import QtQuick\nimport Korvo.DesignSystem\nFernloLockup {}"_s);
    Fernlo *theme = Fernlo::of(lockup);
    ASSERT_NE(theme, nullptr);
    // The source is read straight after the switch, so the lockup has to follow the theme through
    // a binding and not on a later frame.
    theme->setAppearance(AppearanceMode::dark);
    EXPECT_TRUE(lockup->property("source").toUrl().toString().endsWith(u"fernlo_lockup_dark.png"_s));
    theme->setAppearance(AppearanceMode::light);
    EXPECT_TRUE(lockup->property("source").toUrl().toString().endsWith(u"fernlo_lockup_light.png"_s));
    EXPECT_EQ(lockup->height(), 28);
    // The width follows from the height and the picture's proportions: 28 × 406 / 112 = 101.5. The
    // half-unit tolerance admits rounding to a whole number either way.
    EXPECT_NEAR(lockup->width(), 28.0 * dark.width() / dark.height(), 0.5);
}

TEST(Brand, PicturesReadAsTheirFilesAndOtherNamesReadNothing)
{
    const QString base = u":/qt/qml/Korvo/DesignSystem/assets/brand/"_s;
    for (const QString &name : {u"fernlo_mark.png"_s, u"fernlo_lockup_dark.png"_s, u"fernlo_lockup_light.png"_s}) {
        const QImage read = readBrandPicture(name);
        ASSERT_FALSE(read.isNull()) << name.toStdString();
        EXPECT_EQ(read, QImage(base + name)) << name.toStdString();
    }
    // Names must match exactly: a missing extension, a different case, a leading folder or slash
    // and a trailing slash each give a null image.
    for (const QString &name : {u""_s, u"fernlo_mark"_s, u"../brand/fernlo_mark.png"_s, u"/fernlo_mark.png"_s,
                               u"FERNLO_MARK.PNG"_s, u"fernlo_mark.png/"_s}) {
        EXPECT_TRUE(readBrandPicture(name).isNull()) << name.toStdString();
    }
}

// The mark and the lockups draw exactly as an Image on the pictures' own
// files, at a size that scales them down (mipmapped) and at one that scales up.
TEST(Brand, MarkAndLockupDrawAsTheirFiles)
{
    // Each brand item has a plain Image with the same x and size placed below it, so both are
    // sampled alike and can be compared pixel for pixel. The lockup's reference takes its file
    // name from the lockup's own source, so it shows the same variant whatever the theme's
    // brightness.
    korvo::testing::QmlFixture f;
    f.create(uR"(
import QtQuick
import Korvo.DesignSystem
Item {
    width: 400; height: 300
    Rectangle { anchors.fill: parent; color: "#20303a" }
    FernloMark { x: 0; y: 0; size: 40 }
    Image { x: 0; y: 50; width: 40; height: 40; source: "qrc:/qt/qml/Korvo/DesignSystem/assets/brand/fernlo_mark.png"
            fillMode: Image.PreserveAspectFit; smooth: true; mipmap: true }
    FernloMark { x: 100; y: 0; size: 150 }
    Image { x: 100; y: 150; width: 150; height: 150; source: "qrc:/qt/qml/Korvo/DesignSystem/assets/brand/fernlo_mark.png"
            fillMode: Image.PreserveAspectFit; smooth: true; mipmap: true }
    FernloLockup { id: lockup; x: 260; y: 0; size: 28 }
    Image { x: 260; y: 50; width: lockup.width; height: 28; source: lockup.source.toString().replace("image://fernlo-brand/", "qrc:/qt/qml/Korvo/DesignSystem/assets/brand/")
            fillMode: Image.PreserveAspectFit; smooth: true; mipmap: true }
}
)"_s);
    // The window gets the scene's size and must have drawn a frame before it is grabbed. The
    // rectangles below are in scene units, which match the grabbed pixels at a device pixel ratio
    // of 1.
    f.window->resize(400, 300);
    f.drawn();
    const QImage shot = f.window->grabWindow();
    ASSERT_FALSE(shot.isNull());
    const auto expectSame = [&shot](const QRect &drawn, const QRect &file) {
        const QImage a = shot.copy(drawn);
        EXPECT_EQ(a, shot.copy(file));
        // Two empty areas would also be equal, so the middle pixel must differ from the background
        // colour.
        EXPECT_NE(a.pixel(drawn.width() / 2, drawn.height() / 2), qRgb(0x20, 0x30, 0x3a)); // something drew
    };
    expectSame(QRect(0, 0, 40, 40), QRect(0, 50, 40, 40));
    expectSame(QRect(100, 0, 150, 150), QRect(100, 150, 150, 150));
    // The lockup is 101.5 wide, so the compared area stops at the last whole column.
    expectSame(QRect(260, 0, 101, 28), QRect(260, 50, 101, 28)); // 28 × 406 / 112 wide
}

bool imageFormatPluginMapped()
{
    QFile maps(u"/proc/self/maps"_s);
    // When the map cannot be read the answer is true, which makes the test below fail instead of
    // passing without having looked.
    return !maps.open(QIODevice::ReadOnly) || maps.readAll().contains("/imageformats/");
}

// Whether Qt's plug-in loader looked through the image-format plug-ins'
// folder (it opens each file there for its keys, loaded or not).
bool g_brandImagePluginsListed = false;
void noteImagePluginListing(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // A message handler is a plain function and cannot capture, hence the global. Once set the
    // flag stays set, and no message is passed on for printing.
    g_brandImagePluginsListed = g_brandImagePluginsListed || message.contains(u"imageformats"_s);
}

// Showing the mark (the splash's first frame) neither maps nor lists Qt's
// image-format plug-ins: run in a fresh process, which has done neither yet.
TEST(BrandDeathTest, MarkShowsWithoutImageFormatPlugins)
{
    // The threadsafe style starts the test program anew for the child, whereas a plain fork would
    // inherit whatever plug-ins earlier tests had loaded. The child's exit code names the step
    // that failed: 2 for plug-ins mapped beforehand, 3 for a mark that is not ready or not 128
    // wide, 4 for plug-ins mapped afterwards, 5 for a folder that was listed. Logging and the
    // handler are set up before the fixture so that early listings are seen as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool before = imageFormatPluginMapped();
            QLoggingCategory::setFilterRules(u"qt.core.plugin.factoryloader.debug=true"_s);
            qInstallMessageHandler(&noteImagePluginListing);
            korvo::testing::QmlFixture f;
            QQuickItem *mark = f.create(u"import QtQuick\nimport Korvo.DesignSystem\nFernloMark { size: 40 }"_s);
            f.drawn();
            const QQuickItem *image = mark != nullptr && !mark->childItems().isEmpty() ? mark->childItems().first() : nullptr;
            const bool shown = image != nullptr && image->property("status").toInt() == 1 // Image.Ready
                               && image->implicitWidth() == 128;
            std::_Exit(before ? 2 : !shown ? 3 : imageFormatPluginMapped() ? 4 : g_brandImagePluginsListed ? 5 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
