#include "navtestsupport.h"
#include "qml/qmlfixture.h"

#include "design_system/components/navigation/korvonavigation.h"
#include "design_system/theme/fernlo.h"

#include <gtest/gtest.h>

#include <QImage>

#include <limits>

using namespace Qt::StringLiterals;
using namespace korvo::ds;
using korvo::ds::test::itemNamed;

namespace {

const QString kLong = u"Astrid Berglund-Montgomery, night-shift operations supervisor"_s;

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
    QQuickItem *plain = makeHeader(f, u"title: \"Korvo\""_s);
    EXPECT_FALSE(itemNamed(plain, u"korvo-identity-header-chevron"_s)->isVisible());
    EXPECT_FALSE(plain->property("titleCut").toBool());
    EXPECT_FALSE(plain->activeFocusOnTab());
    EXPECT_GE(plain->height(), 44);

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
    theme->setAppearance(AppearanceMode::dark);
    EXPECT_TRUE(lockup->property("source").toUrl().toString().endsWith(u"fernlo_lockup_dark.png"_s));
    theme->setAppearance(AppearanceMode::light);
    EXPECT_TRUE(lockup->property("source").toUrl().toString().endsWith(u"fernlo_lockup_light.png"_s));
    EXPECT_EQ(lockup->height(), 28);
    EXPECT_NEAR(lockup->width(), 28.0 * dark.width() / dark.height(), 0.5);
}

} // namespace
