// The phone sheet: the code request it makes on opening and on request, the
// first form's states, and the code entry's verify, resend and back.
#include "enrollmentfixture.h"

#include "features/security/ui/enrollment/phoneverifysheetmodel.h"
#include "features/stepup/data/stepupexception.h"

#include <QSignalSpy>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Tests the sheet's model without a window, attached straight to a container, with a spy
// collecting its close requests. open() must have the number and the spy in place before
// attachTo(), because attaching sends the first code. Answers queued on the server are used in
// order, one for each request to that path, so those meant for the opening request are queued
// before open(). With none queued, the fixture's usual answers report success.
class PhoneVerifySheet : public EnrollmentFixture {
protected:
    PhoneVerifySheetModel &open()
    {
        start();
        sheet = std::make_unique<PhoneVerifySheetModel>();
        sheet->setMasked(u"+44 •••• 12"_s);
        // Made before attaching, so that a close request during the opening would be caught as
        // well.
        closes = std::make_unique<QSignalSpy>(sheet.get(), &PhoneVerifySheetModel::closeRequested);
        sheet->attachTo(*container);
        return *sheet;
    }
    // Counts every code request, the one made on opening included.
    [[nodiscard]] qsizetype sends() const { return sent("POST", u"/me/security/phone/verify/send"_s).size(); }
    [[nodiscard]] QList<bool> closedWith() const
    {
        QList<bool> out;
        // Each signal carries one bool, the sheet's answer; the list keeps their order, so a
        // second close would show up as a second entry.
        for (const QList<QVariant> &args : *closes)
            out.append(args.at(0).toBool());
        return out;
    }

    // Declared before the spy that watches it, so the spy is destroyed first.
    std::unique_ptr<PhoneVerifySheetModel> sheet;
    std::unique_ptr<QSignalSpy> closes;
};

TEST_F(PhoneVerifySheet, OpeningSendsOneCodeAndHoldsNotNowUntilItEnds)
{
    ScriptedResponse slow = json(R"({"sent":true,"masked":"+44 •••• 12","resend_after_s":30})");
    // Holds the request open for 150 ms, enough to try both buttons while it runs.
    slow.delayMs = 150;
    server.enqueue("POST", u"/me/security/phone/verify/send"_s, slow);
    PhoneVerifySheetModel &s = open();
    EXPECT_TRUE(s.sending());
    EXPECT_EQ(s.sendLine(), u"Sending a code to +44 •••• 12…"_s);
    // Both calls are ignored during the request: no close is recorded here and the count of sends
    // below stays at one.
    s.notNow();
    s.sendAgain();
    EXPECT_TRUE(closedWith().isEmpty());

    waitFor([&] { return !s.sending(); });
    EXPECT_EQ(sends(), 1);
    EXPECT_TRUE(s.sent());
    EXPECT_EQ(s.resendAfter(), std::chrono::seconds(30));
    EXPECT_TRUE(s.errorText().isEmpty());
    EXPECT_EQ(s.codeMessage(), u"Type the 6-digit code we sent to +44 •••• 12."_s);
    // Once sent, the first form's "Send the code again" is gone for good.
    s.sendAgain();
    // Gives a wrongly sent request time to reach the server before the count is taken.
    settle();
    EXPECT_EQ(sends(), 1);
}

TEST_F(PhoneVerifySheet, UnsentOrFailedRequestKeepsTheFormUntilACodeGoesOut)
{
    // Three answers for three attempts: accepted but not sent, a server error, then a code sent
    // with a wait of 45 seconds.
    server.enqueue("POST", u"/me/security/phone/verify/send"_s, json(R"({"sent":false,"masked":"+44 •••• 12"})"));
    server.enqueue("POST", u"/me/security/phone/verify/send"_s, json(R"({"detail":" Texting is down. "})", 502));
    server.enqueue("POST", u"/me/security/phone/verify/send"_s, json(R"({"sent":true,"resend_after_s":45})"));
    PhoneVerifySheetModel &s = open();
    waitFor([&] { return !s.sending(); });
    EXPECT_FALSE(s.sent());
    // An answer without a code sent carries no reason, so the sheet's own sentence is shown.
    EXPECT_EQ(s.errorText(), u"We could not send the code. Try again in a moment."_s);
    EXPECT_EQ(s.sendLine(), u"A code goes to +44 •••• 12."_s);

    s.sendAgain();
    EXPECT_TRUE(s.sending());
    // The old error goes as soon as a new attempt starts, not when it ends.
    EXPECT_TRUE(s.errorText().isEmpty());
    waitFor([&] { return !s.sending(); });
    EXPECT_FALSE(s.sent());
    // For the 502 the server's own detail is shown, trimmed of the spaces around it.
    EXPECT_EQ(s.errorText(), u"Texting is down."_s);

    s.sendAgain();
    waitFor([&] { return !s.sending(); });
    EXPECT_TRUE(s.sent());
    EXPECT_EQ(s.resendAfter(), std::chrono::seconds(45));
    EXPECT_TRUE(s.errorText().isEmpty());
    // One send on opening and two by sendAgain().
    EXPECT_EQ(sends(), 3);
    s.notNow(); // the first form's "Not now", had it stayed
    EXPECT_EQ(closedWith(), QList<bool>{false});
}

TEST_F(PhoneVerifySheet, VerifiedCodeClosesWithTrueAfterTheOverviewReloaded)
{
    PhoneVerifySheetModel &s = open();
    waitFor([&] { return s.sent() && !container->read(securityOverviewProvider).isLoading(); });
    // The overview is loaded and has no phone yet, so the phone found at the end can only come
    // from a reload.
    ASSERT_FALSE(container->read(securityOverviewProvider).value().phone.has_value());

    server.enqueue("POST", u"/me/security/phone/verify"_s,
                   json(R"({"code":"code_invalid","detail":{"code":"code_invalid","attempts_left":2}})", 400));
    // The refusal reaches the caller as an exception and the sheet stays open for another try.
    EXPECT_THROW(runTask(s.verify(u"000000"_s)), StepUpException);
    EXPECT_TRUE(closedWith().isEmpty());

    runTask(s.verify(u"123456"_s));
    // Nothing is waited for after verify(): when its task ends, the close is already requested and
    // the overview below already reloaded.
    EXPECT_EQ(closedWith(), QList<bool>{true});
    const QList<RecordedRequest> checks = sent("POST", u"/me/security/phone/verify"_s);
    // The refused check and the accepted one; index 1 is the accepted one.
    ASSERT_EQ(checks.size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(checks.at(1).body).object().value(u"code"_s).toString(), u"123456"_s);
    const AsyncValue<SecurityOverview> overview = container->read(securityOverviewProvider);
    ASSERT_TRUE(overview.hasValue());
    ASSERT_TRUE(overview.value().phone.has_value());
    EXPECT_TRUE(overview.value().phone->verified);
}

TEST_F(PhoneVerifySheet, ResendGivesTheNextWaitAndBackCloses)
{
    PhoneVerifySheetModel &s = open();
    waitFor([&] { return s.sent(); });
    // The sent flag of a resend answer is not looked at.
    server.enqueue("POST", u"/me/security/phone/verify/send"_s, json(R"({"sent":false,"resend_after_s":60})"));
    EXPECT_EQ(runTask(s.resend()), std::chrono::seconds(60));
    // The answer said false, yet the sheet does not fall back to its first form.
    EXPECT_TRUE(s.sent());
    EXPECT_EQ(sends(), 2);
    s.back();
    s.back();
    // Two calls of back() give a single close request.
    EXPECT_EQ(closedWith(), QList<bool>{false});
}

} // namespace
