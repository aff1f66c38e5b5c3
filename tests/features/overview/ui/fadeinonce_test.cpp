// FadeInOnce: fades in over 200 ms (ease-out cubic) the first time it is
// shown, never again, not at all with animations off; its text stays plain.
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QEasingCurve>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace {

// The tests drive the line through the root's lineShown, which visible is bound to. The <b> tags
// would render as bold under Text's default AutoText format.
constexpr auto fadeInOnceDocument = R"qml(
import QtQuick
import Korvo.Overview

Item {
    property bool lineShown: true
    FadeInOnce {
        objectName: "line"
        visible: lineShown
        color: "white"
        text: "Back inside limits · <b>3:05 PM</b>"
    }
}
)qml";

} // namespace

TEST(FadeInOnceTest, FadesInOnceWhenFirstShown)
{
    // Covers a line visible from creation and one hidden at load and shown later; each pass builds
    // its own clock and window, so no earlier fade carries over.
    for (const bool shownAtFirst : {true, false}) {
        // Declared before the fixture, so it is destroyed after it.
        korvo::testing::SteppedAnimationDriver clock;
        korvo::testing::QmlFixture qml;
        qml.settler = [] { korvo::testing::settleUntilQuiet(); };
        QQuickItem *root = qml.showSource(fadeInOnceDocument, QSize(300, 60), {{u"lineShown"_s, shownAtFirst}});
        ASSERT_NE(root, nullptr);
        QQuickItem *line = qml.item(u"line"_s);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->property("textFormat").toInt(), 0) << "Text.PlainText";
        clock.advance(0);
        if (!shownAtFirst) {
            root->setProperty("lineShown", true);
            clock.advance(0);
        }
        EXPECT_EQ(line->opacity(), 0) << shownAtFirst;
        clock.advance(100);
        // Halfway through the 200 ms, ease-out cubic gives 1 - 0.5³ = 0.875, where a linear fade
        // would give 0.5.
        EXPECT_NEAR(line->opacity(), QEasingCurve(QEasingCurve::OutCubic).valueForProgress(0.5), 1e-6);
        clock.advance(100);
        EXPECT_EQ(line->opacity(), 1);

        root->setProperty("lineShown", false);
        root->setProperty("lineShown", true);
        // With no time passed, a restarted fade would still read 0 here, as the first one did.
        clock.advance(0);
        EXPECT_EQ(line->opacity(), 1) << "once";
    }
}

TEST(FadeInOnceTest, WithAnimationsOffTheTextIsSimplyThere)
{
    korvo::testing::SteppedAnimationDriver clock;
    korvo::testing::QmlFixture qml({.reduceMotion = true});
    qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    ASSERT_NE(qml.showSource(fadeInOnceDocument, QSize(300, 60)), nullptr);
    clock.advance(0);
    // No time has been stepped, so a fade of any length would still be at 0.
    EXPECT_EQ(qml.item(u"line"_s)->opacity(), 1);
}
