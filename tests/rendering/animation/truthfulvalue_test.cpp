#include "rendering/animation/truthfulvalue.h"

#include "qml/steppedanimationdriver.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <cmath>

#include <memory>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

// A document that shows `target` through a TruthfulValue, the way a bar
// gauge binds one: `shown` stands for whatever draws the value.
constexpr auto truthfulDocument = R"(
import QtQml
import Korvo.Rendering

QtObject {
    id: root
    property real target: 10
    property bool still: false
    property real shown: glide.display
    property TruthfulValue glide: TruthfulValue {
        value: root.target
        disableAnimations: root.still
    }
}
)";

class TruthfulValueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&m_engine);
        component.setData(truthfulDocument, QUrl(u"qrc:/test/truthfulvalue.qml"_s));
        ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
        m_root.reset(component.create());
        ASSERT_NE(m_root, nullptr) << qPrintable(component.errorString());
        glide = m_root->property("glide").value<TruthfulValue *>();
        ASSERT_NE(glide, nullptr);
    }

    void setTarget(double value) { m_root->setProperty("target", value); }
    void setStill(bool still) { m_root->setProperty("still", still); }
    [[nodiscard]] double shown() const { return m_root->property("shown").toDouble(); }
    // Where a glide from `from` to `to` stands after `ms`.
    static double glideAt(double from, double to, int ms)
    {
        return from + (to - from) * TruthfulValue::easeOutCubic().valueForProgress(ms / 250.0);
    }

    testing::SteppedAnimationDriver clock;
    TruthfulValue *glide = nullptr;

private:
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_root;
};

TEST_F(TruthfulValueTest, FirstValueShowsAtOnce)
{
    EXPECT_EQ(shown(), 10.0);
    EXPECT_FALSE(glide->isMoving());

    TruthfulValue bare;
    bare.setValue(42.0);
    EXPECT_EQ(bare.display(), 42.0);
    EXPECT_FALSE(bare.isMoving());
}

TEST_F(TruthfulValueTest, GlidesOnTheEaseOutCurveAndEndsOnTheValue)
{
    QSignalSpy valueChanges(glide, &TruthfulValue::valueChanged);
    QSignalSpy displayChanges(glide, &TruthfulValue::displayChanged);
    setTarget(20.0);
    EXPECT_EQ(shown(), 10.0);
    EXPECT_TRUE(glide->isMoving());

    clock.advance(125);
    EXPECT_GT(shown(), 15.0);
    EXPECT_LT(shown(), 20.0);
    EXPECT_DOUBLE_EQ(shown(), glideAt(10.0, 20.0, 125));

    clock.advance(60);
    clock.advance(65);
    EXPECT_EQ(shown(), 20.0);
    EXPECT_FALSE(glide->isMoving());
    EXPECT_EQ(valueChanges.count(), 1); // only what binds to display follows the ticks
    EXPECT_EQ(displayChanges.count(), 3);

    // Ends on the value itself where from + (to - from) would not.
    setTarget(0.7);
    clock.advance(250);
    setTarget(0.1);
    clock.advance(250);
    EXPECT_EQ(shown(), 0.1);
}

TEST_F(TruthfulValueTest, AChangeMidwayStartsFromTheValueShown)
{
    setTarget(20.0);
    clock.advance(125);
    const double halfway = shown();

    setTarget(30.0);
    EXPECT_EQ(shown(), halfway);
    clock.advance(5);
    EXPECT_GT(shown(), halfway);
    EXPECT_DOUBLE_EQ(shown(), glideAt(halfway, 30.0, 5));
    clock.advance(245);
    EXPECT_EQ(shown(), 30.0);
}

// With a visible step, frames that would move what is drawn by less than a
// pixel show nothing new: a move of 1.5 steps shows at most two values, the
// last one the value itself; a long move still shows on most frames.
TEST_F(TruthfulValueTest, AVisibleStepSkipsMovesSmallerThanAPixel)
{
    glide->setVisibleStep(0.1);
    EXPECT_EQ(glide->visibleStep(), 0.1);
    QSignalSpy displayChanges(glide, &TruthfulValue::displayChanged);
    setTarget(10.15);
    for (int ms = 0; ms < 260; ms += 16)
        clock.advance(16);
    EXPECT_EQ(shown(), 10.15);
    EXPECT_LE(displayChanges.count(), 2);

    displayChanges.clear();
    setTarget(20.0);
    for (int ms = 0; ms < 260; ms += 16)
        clock.advance(16);
    EXPECT_EQ(shown(), 20.0);
    EXPECT_GE(displayChanges.count(), 10);

    glide->setVisibleStep(std::nan(""));
    EXPECT_EQ(glide->visibleStep(), 0.0);
}

TEST_F(TruthfulValueTest, DisabledAnimationsJump)
{
    setStill(true);
    setTarget(20.0);
    EXPECT_EQ(shown(), 20.0);
    EXPECT_FALSE(glide->isMoving());
}

TEST_F(TruthfulValueTest, TheSameValueDoesNotRestart)
{
    setTarget(20.0);
    clock.advance(100);
    glide->setValue(20.0);
    clock.advance(50);
    EXPECT_DOUBLE_EQ(shown(), glideAt(10.0, 20.0, 150));
}

TEST_F(TruthfulValueTest, ValuesThatAreNotFiniteShowAtOnce)
{
    setTarget(qQNaN());
    EXPECT_TRUE(std::isnan(shown()));
    EXPECT_FALSE(glide->isMoving());
    setTarget(5.0);
    EXPECT_EQ(shown(), 5.0);
    setTarget(qInf());
    EXPECT_EQ(shown(), qInf());
}

} // namespace
} // namespace korvo
