// The pieces around the sign-in form: the masking controller of the password
// fields, the legal links with a fake link launcher, and the splash reveal.
#include "core/config/configproviders.h"
#include "features/auth/ui/legallinksmodel.h"
#include "ui/links/linklauncher.h"
#include "features/auth/ui/maskingtextcontroller.h"
#include "features/auth/ui/splashreveal.h"
#include "qml/steppedanimationdriver.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <stdexcept>

using namespace korvo;
using namespace korvo::auth;
using namespace Qt::StringLiterals;

TEST(MaskingTextController, MasksEachUtf16UnitUntilShown)
{
    MaskingTextController controller;
    QSignalSpy obscureChanges(&controller, &MaskingTextController::obscureChanged);
    EXPECT_TRUE(controller.obscure());
    controller.setText(u"0123456789"_s);
    // One U+2022 bullet stands for each code unit, so ten digits give ten bullets.
    EXPECT_EQ(controller.displayText(), QString(10, QChar(0x2022)));
    controller.setText(u"ab😀"_s); // a surrogate pair is two units
    // Two letters and two surrogate halves make four bullets, although the user typed three
    // characters.
    EXPECT_EQ(controller.displayText(), u"••••"_s);
    EXPECT_EQ(controller.toggleTooltip(), u"Show password"_s);
    // While the text is masked, the actions that could carry it out of the field are refused,
    // along with selecting it. Pasting only brings text in and stays allowed.
    EXPECT_FALSE(controller.allows(MaskingTextController::Copy));
    EXPECT_FALSE(controller.allows(MaskingTextController::Cut));
    EXPECT_FALSE(controller.allows(MaskingTextController::SelectAll));
    EXPECT_TRUE(controller.allows(MaskingTextController::Paste));

    controller.setObscure(true); // no change, no notice
    EXPECT_EQ(obscureChanges.count(), 0);
    // The spy has counted since construction, so a count of 1 afterwards means that toggle() alone
    // gave notice.
    controller.toggle();
    EXPECT_EQ(obscureChanges.count(), 1);
    EXPECT_EQ(controller.displayText(), u"ab😀"_s);
    EXPECT_EQ(controller.toggleTooltip(), u"Hide password"_s);
    EXPECT_TRUE(controller.allows(MaskingTextController::Copy));
    EXPECT_TRUE(controller.allows(MaskingTextController::SelectAll));
}

namespace {

// Each open() builds its own container and model, while the list of opened addresses belongs to
// the fixture and grows over the calls of one test.
class LegalLinks : public ::testing::Test {
protected:
    // Opens `page` with a launcher that behaves as `launch` says.
    QStringList open(LegalLinksModel::Page page, std::function<bool(const QUrl &)> launch)
    {
        ProviderContainer container({
            overrideWithValue(appConfigProvider,
                              std::shared_ptr<const AppConfig>(std::make_shared<FixedConfig>(
                                  u"https://api.example"_s, u"https://fernlo.example/privacy"_s,
                                  u"https://fernlo.example/terms"_s, u"https://fernlo.example/support"_s))),
            overrideWithValue(settingsLinkLauncherProvider, LinkLauncher([this, launch](QUrl url) -> QCoro::Task<bool> {
                                  // Recorded before `launch` runs, so an attempt that is refused
                                  // or throws is in the list too.
                                  opened << url.toString();
                                  co_return launch(url);
                              })),
        });
        LegalLinksModel model;
        QStringList messages;
        QObject::connect(&model, &LegalLinksModel::message, [&](const QString &text) { messages << text; });
        model.attachTo(container);
        // Waits for the whole operation, since the container and the model are locals that end
        // with this function.
        QCoro::waitFor(model.open(page));
        return messages;
    }
    QStringList opened;
};

} // namespace

TEST_F(LegalLinks, OpenTheConfiguredPagesAndSayWhenTheyCannot)
{
    EXPECT_TRUE(open(LegalLinksModel::Page::privacy, [](const QUrl &) { return true; }).isEmpty());
    EXPECT_EQ(opened, QStringList{u"https://fernlo.example/privacy"_s});
    // A launcher that answers false and one that throws are worded alike, with the title of the
    // page that was asked for.
    EXPECT_EQ(open(LegalLinksModel::Page::terms, [](const QUrl &) { return false; }),
              QStringList{u"Couldn't open Terms of Service"_s});
    const auto throwing = [](const QUrl &) -> bool { throw std::runtime_error("no browser"); };
    EXPECT_EQ(open(LegalLinksModel::Page::privacy, throwing),
              QStringList{u"Couldn't open Privacy Policy"_s});
    // The third entry, after privacy and terms, shows that the throwing launcher was reached
    // before the message came.
    EXPECT_EQ(opened.last(), u"https://fernlo.example/privacy"_s);
}

TEST_F(LegalLinks, ALauncherThatCannotBeReadAlsoSaysSo)
{
    // Here the provider itself throws when it is read, so there is no launcher to call. The open
    // must still finish and report it like a failed launch.
    ProviderContainer container({overrideWith(settingsLinkLauncherProvider, [](Ref &) -> LinkLauncher {
        throw std::runtime_error("no launcher");
    })});
    LegalLinksModel model;
    QStringList messages;
    QObject::connect(&model, &LegalLinksModel::message, [&](const QString &text) { messages << text; });
    model.attachTo(container);
    QCoro::waitFor(model.open(LegalLinksModel::Page::terms));
    EXPECT_EQ(messages, QStringList{u"Couldn't open Terms of Service"_s});
}

TEST(SplashReveal, ShowsTheWholeLineAtOnceWithoutAnimations)
{
    SplashReveal reveal;
    // Set before componentComplete(), which is where the reveal would otherwise start running.
    reveal.setAnimationsDisabled(true);
    reveal.componentComplete();
    EXPECT_EQ(reveal.t(), 1.0);
    EXPECT_FALSE(reveal.running());
    EXPECT_EQ(SplashReveal::clipRect(QSizeF(220, 44), reveal.t()), QRectF(0, 0, 220, 44));
}

TEST(SplashReveal, RunsOnceAndStaysFullWhenItsDependenciesChange)
{
    // The reveal runs on Qt's animation clock, which the test moves.
    korvo::testing::SteppedAnimationDriver animations;
    // Created after the driver, so the stepped clock is in place before the animation starts and
    // outlives it.
    SplashReveal reveal;
    reveal.componentComplete();
    EXPECT_TRUE(reveal.running());
    EXPECT_EQ(reveal.duration(), 400);
    // Created once the reveal is running, so a signal it catches comes from the end of the run and
    // not from the start.
    QSignalSpy stopped(&reveal, &SplashReveal::runningChanged);
    animations.advance(450); // past its 400 ms
    ASSERT_FALSE(stopped.isEmpty());
    EXPECT_FALSE(reveal.running());
    EXPECT_EQ(reveal.t(), 1.0);

    reveal.setDuration(250); // a theme change: new duration, no restart
    reveal.setAnimationsDisabled(true);
    // Switching animations back on must not replay a finished reveal: t stays at 1.0 instead of
    // falling back to 0.
    reveal.setAnimationsDisabled(false);
    EXPECT_FALSE(reveal.running());
    EXPECT_EQ(reveal.t(), 1.0);
}

TEST(SplashReveal, CurveAndClip)
{
    EXPECT_EQ(SplashReveal::draw(0), 0.0);
    // The curve is 1 - (1 - t)^3, so half the time already shows 1 - 0.5^3 = 0.875 of the line.
    // The two ends are compared exactly, the middle with a tolerance.
    EXPECT_NEAR(SplashReveal::draw(0.5), 1 - 0.125, 1e-9); // ease-out cubic
    EXPECT_EQ(SplashReveal::draw(1), 1.0);
    // The fraction applies to the width alone and without easing: 220 * 0.25 = 55, with the height
    // left at 44.
    EXPECT_EQ(SplashReveal::clipRect(QSizeF(220, 44), 0.25), QRectF(0, 0, 55, 44));
    EXPECT_TRUE(SplashReveal::shouldReclip(0.25, 0.5));
    // Two equal fractions give the same clip, so there is nothing to redo.
    EXPECT_FALSE(SplashReveal::shouldReclip(0.5, 0.5));
}
