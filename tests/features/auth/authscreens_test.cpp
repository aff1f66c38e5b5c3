// The splash and sign-in screens in a window under the offscreen platform:
// registered with the router, the password field's masking and its menu and
// keys, and pictures of every stage in the three appearances.
#include "loginfixture.h"

#include "core/config/configproviders.h"
#include "ui/viewmodel/containerscope.h"
#include "ui/links/linklauncher.h"
#include "features/auth/ui/registerauth.h"
#include "routing/screenregistry.h"

#include "qml/qmlfixture.h"

#include "routing/featureregistries.h"
#include "settle/settle.h"
#include "qml/delaytimerson.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>


using namespace korvo;
using namespace korvo::auth;
using namespace Qt::StringLiterals;
using korvo::ds::AppearanceMode;
using routing::RouteKind;

namespace {

// Each test here shows a screen with show(), drives it through its view model or through key and
// mouse events sent to the window, settles, and then reads items back by object name. model() and
// find() both start from the item qml has on show, so a test has to call show() first unless it
// passes find() a root of its own.
class Screens : public korvo::testing::LoginFixture {
protected:
    void SetUp() override
    {
        // Fills the registries that show() asks for a screen's URL, so it has to run before a test
        // shows anything.
        registerAuth(registries);
        attachContainer(&qml.engine, container.get());
        // Gives the QML fixture the same settling the tests call themselves; settle() is static,
        // so the lambda needs no capture.
        qml.settler = [] { settle(); };
    }
    void TearDown() override
    {
        // The QML items go before the base class tears down its part, because the engine was given
        // a bare pointer to the container in SetUp.
        qml.clear();
        LoginFixture::TearDown();
    }

    // Shows the registered screen of `kind` with the route's properties.
    QQuickItem *show(RouteKind kind, const QVariantMap &properties = {}, QSize size = QSize(480, 820))
    {
        return qml.show(registries.screens.screenFor(kind), size, properties);
    }
    // Read afresh on each call, so after a second show() it gives the new screen's model. The
    // result is null if the shown item has no model property of this type.
    LoginViewModel *model() const { return qml.shown()->property("model").value<LoginViewModel *>(); }
    static void settle() { korvo::testing::settleUntilQuiet(); }
    // Searches QObject children at any depth by objectName. A null `in` means the whole shown
    // screen, so in a nested call such as find(toggle, find(field)) a missing field widens the
    // search instead of ending it.
    template<typename T = QQuickItem>
    T *find(const QString &name, QObject *in = nullptr) const
    {
        return (in ? in : qml.shown())->findChild<T *>(name);
    }

    // Writes the window in each appearance as <name>-<mode>.png under the
    // build's test-tmp/auth.
    void pictures(const QString &name)
    {
        // The suffix becomes the last part of the file name: pictures("splash") writes
        // splash-dark, splash-light and splash-hc, in that order.
        const std::pair<AppearanceMode, QString> modes[] = {
            {AppearanceMode::dark, u"dark"_s},
            {AppearanceMode::light, u"light"_s},
            {AppearanceMode::highContrast, u"hc"_s}};
        for (const auto &[mode, suffix] : modes)
            qml.picture(u"auth"_s, name + u'-' + suffix, mode);
    }

    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    // Tooltips show after half a second of hover on this clock.
    korvo::testing::VirtualClock delays;
    // Built from delays, which therefore has to be declared above it: members are constructed in
    // order of declaration and destroyed in reverse, so the clock outlives what refers to it.
    korvo::testing::DelayTimersOn delayTimers{delays};

    FeatureRegistries registries;
};

// Items in the visual tree below `root`, popups on the overlay included.
QList<QQuickItem *> visualDescendants(QQuickItem *root)
{
    QList<QQuickItem *> items;
    // childItems() follows visual parents, not QObject ownership, which is why popups on the
    // overlay are reached. A parent comes before its children, and root itself is left out.
    for (QQuickItem *child : root->childItems())
        items << child << visualDescendants(child);
    return items;
}

// Takes null and returns null, so it can wrap find() directly: one ASSERT_TRUE on the result
// catches both a missing field and a field without its input.
QQuickItem *inputOf(QQuickItem *field)
{
    return field ? field->findChild<QQuickItem *>(u"korvo-login-field-input"_s) : nullptr;
}

} // namespace

TEST_F(Screens, TheRouterShowsThemForLoginAndSplash)
{
    EXPECT_EQ(registries.screens.screenFor(RouteKind::login), QUrl(u"qrc:/qt/qml/Korvo/Auth/LoginScreen.qml"_s));
    EXPECT_EQ(registries.screens.screenFor(RouteKind::splash), QUrl(u"qrc:/qt/qml/Korvo/Auth/SplashScreen.qml"_s));
    ASSERT_TRUE(show(RouteKind::splash));
    // Animations are off: the first frame already shows the whole line.
    EXPECT_EQ(find(u"korvo-splash-reveal"_s)->width(), 220);
}

// Reaches the password step through the model, then works the field with real key and mouse
// events, first masked and then revealed. The clipboard and the model's text are the witnesses: a
// refused copy leaves the first as it was, a refused cut the second.
TEST_F(Screens, PasswordFieldMasksAndRefusesCopySelectAllWhileMasked)
{
    ASSERT_TRUE(show(RouteKind::login));
    model()->setEmail(u"ada@plant.example"_s);
    model()->continueWithEmail();
    // The password field is built for this step, so looking it up before the screen has settled
    // could find nothing.
    settle();
    QQuickItem *input = inputOf(find(u"korvo-login-password"_s));
    ASSERT_TRUE(input);
    // The window hands keys to the item with active focus, so the input has to hold it before any
    // typing.
    input->forceActiveFocus();
    for (const char c : std::string("s3cret-word"))
        QTest::keyClick(qml.window.get(), c);
    EXPECT_EQ(model()->password()->text(), u"s3cret-word"_s);
    // The typed word has 11 characters, so the masked display is 11 bullets (U+2022).
    EXPECT_EQ(input->property("displayText").toString(), QString(11, QChar(0x2022)));

    // A known value is put on the clipboard first, so that a copy which got through would show as
    // a change.
    QGuiApplication::clipboard()->setText(u"before"_s);
    QTest::keyClick(qml.window.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(input->property("selectedText").toString(), QString());
    // Ctrl+A was refused and left nothing selected, so the selection is made by a direct call.
    // Without it copy and cut would have nothing to act on, and the checks below would pass for
    // the wrong reason.
    QMetaObject::invokeMethod(input, "select", Q_ARG(int, 0), Q_ARG(int, 11));
    QTest::keyClick(qml.window.get(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(qml.window.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_s);
    EXPECT_EQ(model()->password()->text(), u"s3cret-word"_s);

    // The menu offers only paste while masked, everything once shown.
    const auto menuEntries = [&] {
        // Ten pixels in from the left edge at half height, turned into scene coordinates because
        // the click is sent to the window.
        const QPointF at = input->mapToScene(QPointF(10, input->height() / 2));
        QTest::mouseClick(qml.window.get(), Qt::RightButton, {}, at.toPoint());
        settle();
        QStringList shown;
        // Walks from the window's content item, since the menu's entries need not lie below the
        // input. Entries that exist but are hidden are skipped, so the list is what a user would
        // see.
        for (QQuickItem *entry : visualDescendants(qml.window->contentItem())) {
            if (entry->objectName().startsWith(u"korvo-field-menu-"_s) && entry->isVisible())
                shown << entry->property("label").toString();
        }
        // Closes the menu again, so that the next call starts without one open.
        QTest::keyClick(qml.window.get(), Qt::Key_Escape);
        settle();
        return shown;
    };
    EXPECT_EQ(menuEntries(), QStringList{u"Paste"_s});

    // Looked up inside the password field, so that a reveal toggle in another field cannot be
    // picked by mistake.
    QQuickItem *toggle = find(u"korvo-reveal-toggle"_s, find(u"korvo-login-password"_s));
    ASSERT_TRUE(toggle);
    QMetaObject::invokeMethod(toggle, "clicked");
    settle();
    EXPECT_EQ(input->property("displayText").toString(), u"s3cret-word"_s);
    EXPECT_EQ(menuEntries(), (QStringList{u"Cut"_s, u"Copy"_s, u"Paste"_s, u"Select all"_s}));
    // The menu has been opened and closed since the last typing, so the input is given the
    // keyboard again before the shortcuts are sent.
    input->forceActiveFocus();
    QTest::keyClick(qml.window.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(qml.window.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"s3cret-word"_s);
}

// Counts what has been built at each step: first no password field and no menu entry, then the
// field after Enter, then one menu after a right press. Focus is checked along the way because the
// typing relies on it.
TEST_F(Screens, TheEmailStepBuildsNoPasswordFieldOrMenuUntilTheyAreNeeded)
{
    ASSERT_TRUE(show(RouteKind::login));
    // Made or shown: the entries below the screen and on the window's overlay.
    const auto menuEntries = [&] {
        // A set, because an entry can turn up in both walks below and must count once. Objects
        // that do not match add a null, which is removed once at the end.
        QSet<QObject *> entries;
        // This walk follows ownership and finds entries that were made but are not on display; the
        // next one follows the visual tree and finds those on the overlay.
        for (QObject *entry : qml.shown()->findChildren<QObject *>())
            entries += entry->objectName().startsWith(u"korvo-field-menu-"_s) ? entry : nullptr;
        for (QQuickItem *entry : visualDescendants(qml.window->contentItem()))
            entries += entry->objectName().startsWith(u"korvo-field-menu-"_s) ? entry : nullptr;
        entries.remove(nullptr);
        return entries.size();
    };
    EXPECT_EQ(find(u"korvo-login-password"_s), nullptr);
    EXPECT_EQ(menuEntries(), 0);

    // Typing the address and Enter bring the password step with the typing
    // already in its field.
    QQuickItem *email = inputOf(find(u"korvo-login-email"_s));
    ASSERT_TRUE(email);
    EXPECT_TRUE(email->hasActiveFocus());
    for (const char c : std::string("ada@plant.example"))
        QTest::keyClick(qml.window.get(), c);
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    settle();
    QQuickItem *password = inputOf(find(u"korvo-login-password"_s));
    ASSERT_TRUE(password);
    EXPECT_TRUE(password->isVisible());
    EXPECT_TRUE(password->hasActiveFocus());
    // Typed without a focus call or a pause, so the letters arrive only if the step itself moved
    // the keyboard to the password field.
    for (const char c : std::string("s3cret"))
        QTest::keyClick(qml.window.get(), c);
    EXPECT_EQ(model()->password()->text(), u"s3cret"_s);
    EXPECT_EQ(model()->email(), u"ada@plant.example"_s);

    // The menu comes with the first right press, and only that field's.
    const QPointF at = email->mapToScene(QPointF(10, email->height() / 2));
    QTest::mouseClick(qml.window.get(), Qt::RightButton, {}, at.toPoint());
    settle();
    // Four entries are one menu: cut, copy, paste and select all. Had the password field built its
    // own as well, there would be eight.
    EXPECT_EQ(menuEntries(), 4);
    QTest::keyClick(qml.window.get(), Qt::Key_Escape);
    // Escape gives the keyboard back to the field the menu opened from, once
    // the menu's fade-out has ended.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return email->hasActiveFocus(); },
                                          u"the address field has the keyboard again"_s));
    // The right press may have moved the cursor, so End puts it behind the last character and the
    // x lands at the end of the address.
    QTest::keyClick(qml.window.get(), Qt::Key_End);
    QTest::keyClick(qml.window.get(), 'x');
    EXPECT_EQ(model()->email(), u"ada@plant.examplex"_s);
}

TEST_F(Screens, RevealToggleShowsItsTooltipOnHover)
{
    ASSERT_TRUE(show(RouteKind::login));
    model()->setEmail(u"ada@plant.example"_s);
    model()->continueWithEmail();
    settle();
    QQuickItem *toggle = find(u"korvo-reveal-toggle"_s, find(u"korvo-login-password"_s));
    ASSERT_TRUE(toggle);
    qml.hover(toggle);
    // The delay runs on the virtual clock, so half a second passes at once; waitUntil then covers
    // what the tooltip still needs to appear.
    delays.advance(500);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return qml.tooltipTexts().contains(u"Show password"_s); }, u"qml.tooltipTexts().contains('Show password')"_s));
    qml.click(toggle);
    EXPECT_FALSE(model()->password()->obscure());
    // A press closes the tooltip; hovering again names the other action.
    qml.hover(QPointF(1, 1));
    // The pointer was moved to the window's corner first so that this is a new hover, and a new
    // hover has to wait out the delay again.
    qml.hover(toggle);
    delays.advance(500);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return qml.tooltipTexts().contains(u"Hide password"_s); }, u"qml.tooltipTexts().contains('Hide password')"_s));
}

TEST_F(Screens, LegalLinksKeepTheSeparatorWhenTheyWrapUnlessItCannotFit)
{
    // Built from inline QML without the login screen, so the test alone sets the width.
    QQuickItem *links = qml.create(u"import QtQuick\nimport Korvo.Auth\nLegalLinks { model: LegalLinksModel {} }"_s);
    ASSERT_TRUE(links);
    auto *privacy = find(u"korvo-login-privacy"_s, links);
    auto *separator = find(u"korvo-login-legal-separator"_s, links);
    auto *terms = find(u"korvo-login-terms"_s, links);
    ASSERT_TRUE(privacy && separator && terms);
    const double gap = 4;
    // The narrowest width that still holds the privacy link, the gap and the separator on one
    // line.
    const double firstLine = privacy->implicitWidth() + gap + separator->implicitWidth();
    // Compares vertical centres, since the separator and the links may differ in height.
    const auto middle = [](const QQuickItem *item) { return item->y() + item->height() / 2; };

    struct Case {
        double width;
        bool separatorShown;
        bool termsWrap;
    };
    // With widths of, say, 80 for privacy, 5 for the separator and 60 for terms, firstLine is 80 +
    // 4 + 5 = 89. At 89 + 4 + 60 = 153 everything shares a line; at 89 terms wraps and the
    // separator stays; at 88 the separator no longer fits and is hidden.
    for (const Case &c : {Case{firstLine + gap + terms->implicitWidth(), true, false}, Case{firstLine, true, true},
                          Case{firstLine - 1, false, true}}) {
        SCOPED_TRACE(c.width);
        links->setWidth(c.width);
        EXPECT_EQ(separator->isVisible(), c.separatorShown);
        if (c.separatorShown) {
            EXPECT_EQ(middle(separator), middle(privacy));
            EXPECT_GT(separator->x(), privacy->x() + privacy->width());
        }
        // Terms counts as wrapped when it starts below the bottom edge of the privacy link.
        EXPECT_EQ(terms->y() > privacy->y() + privacy->height(), c.termsWrap);
        EXPECT_GE(links->implicitHeight(), terms->y() + terms->height());
        // The whole-number width is part of the name; the two narrow cases differ by one, so
        // neither overwrites the other's picture.
        qml.picture(u"auth"_s, u"legal-links-"_s + QString::number(int(c.width)));
    }
}

TEST_F(Screens, SplashPictures)
{
    ASSERT_TRUE(show(RouteKind::splash));
    pictures(u"splash"_s);
}

TEST_F(Screens, SignInPictures)
{
    ASSERT_TRUE(show(RouteKind::login));
    pictures(u"login-email"_s);

    model()->setEmail(u"ada@plant.example"_s);
    model()->continueWithEmail();
    model()->password()->setText(u"wrong"_s);
    // The failure is handed over as an exception pointer, so nothing is thrown through the test
    // itself.
    fail(std::make_exception_ptr(
        AuthException(u"Incorrect username or password."_s, AuthFailureReason::unauthenticated)));
    pictures(u"login-password"_s);
}

TEST_F(Screens, NewPasswordAndCodePictures)
{
    ASSERT_TRUE(show(RouteKind::login));
    become(NewPasswordRequired{});
    model()->newPassword()->setText(u"short"_s);
    model()->setNewPassword();
    pictures(u"login-new-password"_s);

    // Moves the screen already on show to the next stage; there is no second show(), so model() is
    // still the same object.
    become(PasskeyTotpRequired{});
    model()->setTotpCode(u"123"_s);
    pictures(u"login-code"_s);
}

TEST_F(Screens, LinkStagePictures)
{
    // The route's properties choose the stage: an invite's email and token here, a reset's email
    // and code below.
    ASSERT_TRUE(show(RouteKind::login, {{u"inviteEmail"_s, u"bo@plant.example"_s}, {u"inviteToken"_s, u"T0K"_s}}));
    pictures(u"login-invite"_s);

    ASSERT_TRUE(show(RouteKind::login, {{u"resetEmail"_s, u"ada@plant.example"_s}, {u"resetCode"_s, u"C0DE"_s}}));
    pictures(u"login-reset"_s);

    // The answer is set on the recorder before it is moved into the model, as the pointer is empty
    // afterwards. model() is by now that of the second screen.
    auto recorder = std::make_unique<korvo::testing::RecordingLoginSession>();
    recorder->resetResult = PasswordResetResult::codeInvalid;
    model()->setSession(std::move(recorder));
    // Both fields get the same text, so a mismatch cannot be what the picture shows.
    model()->newPassword()->setText(u"Valid-Passw0rd"_s);
    model()->confirmPassword()->setText(u"Valid-Passw0rd"_s);
    model()->resetPassword();
    pictures(u"login-reset-expired"_s);
}
