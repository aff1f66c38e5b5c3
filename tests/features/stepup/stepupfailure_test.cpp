// Failures of step-up calls: what stepUpFailure reads from an answer, the
// exception's text form, and the sentence stepUpErrorText picks for each.
#include "core/passkeys/passkeybridge.h"
#include "features/stepup/data/stepupexception.h"
#include "features/stepup/state/stepuptexts.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Builds the failure for a request that got an answer. The same request goes into the response and
// the failure, and only the status and body vary between tests.
HttpFailure badResponse(int status, const QByteArray &json)
{
    RequestOptions request;
    request.method = "POST";
    request.path = u"/stepup/c1/code/verify"_s;
    HttpResponse response;
    response.statusCode = status;
    response.body = json;
    // The parsed form of the body depends on its shape: an empty body gives a null value, a JSON
    // object gives that object, and anything else stays as text. So "[1,2]" is valid JSON but
    // reaches stepUpFailure as a string, which has no keys to read. The empty check comes first,
    // or an empty body would turn up as an empty string instead of null.
    response.data = json.isEmpty() ? QJsonValue() : QJsonDocument::fromJson(json).isObject()
            ? QJsonValue(QJsonDocument::fromJson(json).object())
            : QJsonValue(QString::fromUtf8(json));
    response.request = request;
    return HttpFailure(HttpFailureKind::badResponse, request, response);
}

// Makes a step-up exception directly, without going through stepUpFailure, so a test can set each
// field alone. The status is fixed at 400. The default cause matters in the text form, where its
// message stands in for a missing detail; a null cause may be passed too, and the fallback test
// does so.
StepUpException withCode(std::optional<QString> code, std::optional<QString> detail = std::nullopt,
                         std::optional<int> attemptsLeft = std::nullopt,
                         std::optional<std::chrono::seconds> retryAfter = std::nullopt,
                         std::shared_ptr<const AppException> cause = std::make_shared<ApiException>(u"API error: 400"_s))
{
    return StepUpException(std::move(cause), 400, std::move(code), std::move(detail), attemptsLeft, retryAfter);
}

// Puts the error in an exception_ptr, as a caught failure would be, and asks for its sentence.
// make_exception_ptr copies the static type E, so pass the concrete type: a reference to a base
// class would be sliced and lose what the lookup goes by. E need not be an exception class, as the
// test with an int shows.
template<typename E>
std::optional<QString> textOf(const E &error)
{
    return stepUpErrorText(std::make_exception_ptr(error));
}

} // namespace

// Runs each body through stepUpFailure with status 429 and compares the five values read. The
// bodies carry no status of their own, so the 429 must come from the response.
TEST(StepUpFailureTest, ReadsStatusCodeDetailAttemptsAndWait)
{
    struct Case {
        const char *body;
        std::optional<QString> code, detail;
        std::optional<int> attempts;
        std::optional<std::chrono::seconds> wait;
    };
    // The lookup is done field by field, not object by object: in the fourth case the code comes
    // from the nested detail while attempts_left, missing there, still comes from the body as 7. A
    // null counts as missing, so the search goes on to the next place. Fractions are cut toward
    // zero: 42.9 gives 42s, -1.5 gives -1 and 0.4 gives 0s, which is still a value and not an
    // absent wait.
    const Case cases[] = {
        {R"({"detail": {"code": "code_invalid", "attempts_left": 2}})", u"code_invalid"_s, std::nullopt, 2, std::nullopt},
        {R"({"code": "resend_cooldown", "resend_after_s": 42.9})", u"resend_cooldown"_s, std::nullopt, std::nullopt, 42s},
        {R"({"detail": {"attempts_left": null}, "attempts_left": 3})", std::nullopt, std::nullopt, 3, std::nullopt},
        // The detail object wins over the body; retry_after_s over resend_after_s.
        {R"({"detail": {"code": "a", "detail": "inner", "retry_after_s": 2}, "code": "b", "resend_after_s": 9,
             "attempts_left": 7})", u"a"_s, u"inner"_s, 7, 2s},
        {R"({"retry_after_s": null, "detail": {"resend_after_s": 5}})", std::nullopt, std::nullopt, std::nullopt, 5s},
        // Numbers only.
        {R"({"code": "x", "detail": "Site offline", "attempts_left": "2", "retry_after_s": "3"})", u"x"_s,
         u"Site offline"_s, std::nullopt, std::nullopt},
        {R"({"attempts_left": -1.5, "retry_after_s": 0.4})", std::nullopt, std::nullopt, -1, 0s},
        {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"[1,2]", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        const StepUpException e = stepUpFailure(badResponse(429, c.body));
        EXPECT_EQ(e.status(), 429) << c.body;
        EXPECT_EQ(e.code(), c.code) << c.body;
        EXPECT_EQ(e.detail(), c.detail) << c.body;
        EXPECT_EQ(e.attemptsLeft(), c.attempts) << c.body;
        EXPECT_EQ(e.retryAfter(), c.wait) << c.body;
        // The next line dereferences the cause, so this check has to be fatal. It ends the whole
        // test, and later cases are then not run.
        ASSERT_TRUE(e.cause());
        // The cause keeps its generic message for each body, even the one whose detail is the text
        // "Site offline". That text is found in detail() only.
        EXPECT_EQ(e.cause()->message(), u"API error: 429"_s) << c.body;
    }
}

// The cause decides the sentence when neither code nor detail does, so its concrete type matters:
// a 403 becomes an AuthException with reason unauthorized, and a lost connection becomes a
// NetworkException.
TEST(StepUpFailureTest, CauseIsTheMappedFailure)
{
    const StepUpException forbidden = stepUpFailure(badResponse(403, R"({"code": "role_insufficient"})"));
    // The raw pointer borrows from the shared cause held by the exception above, so it is valid
    // only while that exception lives.
    const auto *auth = dynamic_cast<const AuthException *>(forbidden.cause().get());
    ASSERT_TRUE(auth);
    EXPECT_EQ(auth->reason(), AuthFailureReason::unauthorized);

    // A connection failure carries no response, so there is neither a status nor a body to read
    // and both fields stay empty.
    const StepUpException offline = stepUpFailure(HttpFailure(HttpFailureKind::connectionError, RequestOptions()));
    EXPECT_FALSE(offline.status().has_value());
    EXPECT_FALSE(offline.code().has_value());
    EXPECT_TRUE(dynamic_cast<const NetworkException *>(offline.cause().get()));
    // The text form writes null for a missing status, a dash for a missing code, and the cause's
    // message where there is no detail.
    EXPECT_EQ(offline.toString(), u"StepUpException(null, -: No network connection)"_s);
    EXPECT_EQ(stepUpErrorText(std::make_exception_ptr(offline)), u"Check your connection and try again."_s);
}

TEST(StepUpFailureTest, TextForm)
{
    EXPECT_EQ(withCode(u"code_invalid"_s, u"Wrong code"_s).toString(),
              u"StepUpException(400, code_invalid: Wrong code)"_s);
    EXPECT_EQ(withCode(std::nullopt).toString(), u"StepUpException(400, -: API error: 400)"_s);
    EXPECT_STREQ(withCode(std::nullopt).what(), "StepUpException(400, -: API error: 400)");
}

// Each code is made without attempts or a wait, so code_invalid and resend_cooldown give their
// general sentences here. The forms with numbers are covered by the next test.
TEST(StepUpErrorTextTest, EveryCode)
{
    const std::pair<const char *, QString> codes[] = {
        {"not_while_acting", u"You can't do this while viewing as someone else."_s},
        {"factors_not_ready", u"Set up two-step verification first."_s},
        {"command_not_available", u"This command is no longer available."_s},
        {"command_changed", u"This command changed since you confirmed it. Start again."_s},
        {"role_insufficient", u"Your role cannot run this command. Nothing was sent."_s},
        {"command_incomplete",
         u"This command isn't ready to run yet — its setup at the site isn't finished. Nothing was sent."_s},
        {"challenge_expired", u"This verification expired. Start again."_s},
        {"challenge_consumed", u"This verification was already used. Start again."_s},
        {"code_invalid", u"That code isn't right."_s},
        {"too_many_attempts", u"Too many tries. Start again."_s},
        {"rung_unavailable", u"That way of verifying isn't available right now. Try another."_s},
        {"passkey_invalid", u"This device's passkey wasn't accepted. Try another way."_s},
        {"stepup_unavailable", u"Verification is unavailable right now. Try again in a moment."_s},
        {"resend_cooldown", u"Wait a moment before sending another code."_s},
        {"dispatch_failed", u"The command was not sent to the site, so nothing changed. Start again to try once more."_s},
        {"dispatch_unknown",
         u"The command may or may not have reached the site. Its record is being confirmed — check the run before trying again."_s},
        {"challenge_busy", u"This verification is already being completed. Try again in a moment."_s},
        {"send_failed", u"We couldn't send the code. Try again, or choose another way."_s},
        {"stepup_required", u"Verify it is you first, then try again."_s},
        {"passkey_not_found", u"That passkey isn't on your account any more. Try another way."_s},
        {"phone_invalid", u"That mobile number isn't valid. Check it and try again."_s},
        {"passkey_login_disabled", u"Passkey sign-in is turned off for this account. Use your password."_s},
        {"email_required", u"Your account has no email address. Ask an admin to add one, then try again."_s},
    };
    // role_insufficient gets two spaces as its detail because a real detail would replace its
    // sentence. Blank text is trimmed to nothing, so the listed sentence is used.
    for (const auto &[code, text] : codes) {
        // A listed code's sentence wins over the backend's detail (but see role_insufficient).
        const QString detail = QString::fromLatin1(code) == u"role_insufficient"_s ? u"  "_s : u"Backend says"_s;
        EXPECT_EQ(textOf(withCode(QString::fromLatin1(code), detail)), text) << code;
    }
}

// For code_invalid, no count gives the plain sentence, zero or less gives the same sentence as
// too_many_attempts, and 1 takes the singular "try".
TEST(StepUpErrorTextTest, CodesThatReadTheirFields)
{
    struct Case { std::optional<int> attempts; QString text; };
    for (const Case &c : {Case{std::nullopt, u"That code isn't right."_s}, Case{0, u"Too many tries. Start again."_s},
                          Case{-2, u"Too many tries. Start again."_s}, Case{1, u"That code isn't right. 1 try left."_s},
                          Case{2, u"That code isn't right. 2 tries left."_s},
                          Case{5, u"That code isn't right. 5 tries left."_s}})
        EXPECT_EQ(textOf(withCode(u"code_invalid"_s, std::nullopt, c.attempts)), c.text);

    // These two go the whole way from JSON body to sentence, so they fail if either the reader or
    // the text lookup changes. The wait of 42.9 is already cut to 42 when the sentence is made.
    EXPECT_EQ(textOf(stepUpFailure(badResponse(400, R"({"detail": {"code": "code_invalid", "attempts_left": 2}})"))),
              u"That code isn't right. 2 tries left."_s);
    EXPECT_EQ(textOf(stepUpFailure(badResponse(429, R"({"code": "resend_cooldown", "resend_after_s": 42.9})"))),
              u"You can send a new code in 42s."_s);
    // The detail is trimmed before it is shown, and it takes the place of the listed sentence.
    EXPECT_EQ(textOf(withCode(u"role_insufficient"_s, u"  Only managers may run this. "_s)),
              u"Only managers may run this."_s);
}

// The order is trimmed detail first, then a sentence chosen from the cause's type. A missing code
// is treated like an unlisted one.
TEST(StepUpErrorTextTest, UnlistedCodesFallBackToDetailThenCause)
{
    EXPECT_EQ(textOf(withCode(u"site_down"_s, u"Site offline"_s)), u"Site offline"_s);
    EXPECT_EQ(textOf(withCode(std::nullopt, u" Site offline "_s)), u"Site offline"_s);
    const std::pair<std::shared_ptr<const AppException>, QString> causes[] = {
        {std::make_shared<AuthException>(u"Forbidden"_s, AuthFailureReason::unauthorized),
         u"You don't have permission to do this."_s},
        {std::make_shared<AuthException>(u"Viewing as Ann"_s, AuthFailureReason::actingReadOnly), u"Viewing as Ann"_s},
        {std::make_shared<AuthException>(u"Unauthorized"_s, AuthFailureReason::expired), u"Couldn't verify. Try again."_s},
        {std::make_shared<NetworkException>(u"No network connection"_s), u"Check your connection and try again."_s},
        {std::make_shared<ApiException>(u"API error: 500"_s), u"Couldn't verify. Try again."_s},
        {nullptr, u"Couldn't verify. Try again."_s},
    };
    // Each cause is tried with a blank detail and with none, since both must lead on to the cause.
    for (const auto &[cause, text] : causes) {
        EXPECT_EQ(textOf(withCode(u"site_down"_s, u"   "_s, std::nullopt, std::nullopt, cause)), text);
        EXPECT_EQ(textOf(withCode(std::nullopt, std::nullopt, std::nullopt, std::nullopt, cause)), text);
    }
}

// These errors arrive bare, not wrapped in a StepUpException.
TEST(StepUpErrorTextTest, OtherFailures)
{
    EXPECT_EQ(textOf(PasskeyUnavailableException(u"No passkeys here."_s)), u"No passkeys here."_s);
    EXPECT_EQ(textOf(PasskeyFailedException(u"The passkey prompt failed."_s)), u"The passkey prompt failed."_s);
    // A cancelled prompt is the one error here without a sentence, so callers must handle an empty
    // result.
    EXPECT_EQ(textOf(PasskeyCancelledException()), std::nullopt);
    EXPECT_EQ(textOf(ActingReadOnlyException(u"You're viewing as Ann."_s)), u"You're viewing as Ann."_s);
    EXPECT_EQ(textOf(AuthException(u"Read only"_s, AuthFailureReason::actingReadOnly)), u"Read only"_s);
    // Bare, this error gets the general sentence; as the cause of a step-up exception the same
    // error gives the permission sentence.
    EXPECT_EQ(textOf(AuthException(u"Forbidden"_s, AuthFailureReason::unauthorized)), u"Couldn't verify. Try again."_s);
    EXPECT_EQ(textOf(NetworkException(u"Connection timed out"_s)), u"Check your connection and try again."_s);
    EXPECT_EQ(textOf(ApiException(u"API error: 500"_s)), u"Couldn't verify. Try again."_s);
    EXPECT_EQ(textOf(std::runtime_error("boom")), u"Couldn't verify. Try again."_s);
    // An int does not derive from std::exception, so a handler for that type alone would let it
    // escape.
    EXPECT_EQ(textOf(42), u"Couldn't verify. Try again."_s);
}
