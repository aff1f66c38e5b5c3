// The notify model read from the backend's answers, and the failure read
// from its error bodies.
#include "data/notify/notifyexception.h"
#include "data/notify/notifymodels.h"

#include "core/network/httpfailure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Text that does not parse becomes an empty object, not an error, so a typo in a test's JSON shows
// up as missing fields.
QJsonValue notifyWire(const char *text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// The site handed to the reader, against which an answer's clientId is checked.
const QString modelSite = u"north-basin"_s;

TEST(NotifySelfRead, UnknownUnlessItSaysFalseForThisSite)
{
    struct Case {
        const char *answer;
        bool known;
    };
    // An answer counts as known only if "unknown" is the JSON boolean false. A clientId can then
    // still rule it out, but only if it is a text that is not blank and differs from the site
    // after trimming: "  north-basin " passes, the number 7 is ignored, "south-works" is refused.
    const QList<Case> cases{
        {R"({"unknown":false})", true},
        {R"({"unknown":false,"clientId":"north-basin"})", true},
        {R"({"unknown":false,"clientId":"  north-basin "})", true},
        {R"({"unknown":false,"clientId":""})", true},
        {R"({"unknown":false,"clientId":7})", true},
        {R"({"unknown":false,"clientId":"south-works"})", false},
        {R"({"unknown":true,"methods":[{"id":"m1"}]})", false},
        {R"({"methods":[{"id":"m1"}],"pushEnabled":true})", false},
        {R"({"unknown":"false"})", false},
        {R"({"unknown":0})", false},
        {R"({"unknown":null})", false},
        {R"([])", false},
    };
    for (const Case &c : cases) {
        const NotifySelf self = NotifySelf::fromJson(notifyWire(c.answer), modelSite);
        EXPECT_EQ(!self.unknown, c.known) << c.answer;
        // The whole value is compared, so the method m1 and the push flag in some of these answers
        // must not leak into an unknown result.
        if (!c.known) {
            EXPECT_EQ(self, NotifySelf::unknownForm()) << c.answer;
        }
    }
    // A JSON null in place of the answer is treated like any other answer that does not say false.
    EXPECT_EQ(NotifySelf::fromJson(QJsonValue(), modelSite), NotifySelf::unknownForm());

    // Known but empty: nothing set up, nothing said.
    const NotifySelf bare = NotifySelf::fromJson(notifyWire(R"({"unknown":false})"), modelSite);
    EXPECT_FALSE(bare.reachable);
    EXPECT_FALSE(bare.pushEnabled);
    EXPECT_TRUE(bare.channels.isEmpty());
    EXPECT_TRUE(bare.methods.isEmpty());
    EXPECT_EQ(bare.limits, NotifyLimits{});
}

TEST(NotifySelfRead, MalformedElementsFailAlone)
{
    // Good and malformed values are mixed at each level, so the checks below can show that a bad
    // one costs only itself and not its neighbours.
    const NotifySelf self = NotifySelf::fromJson(notifyWire(R"({"unknown":false,"reachable":"yes","pushEnabled":false,
        "asOf":1700000000,"linked":true,
        "channels":[{"channel":" sms ","available":true,"label":" Text ","fieldId":"phone","inputType":"tel",
                     "prefix":" + ","hint":"  ","placeholder":7,"supportsValidation":true},
                    {"channel":"  "},"email",{"label":"no id"},
                    {"channel":"voice","available":"true"}],
        "methods":[{"id":"m1","channel":"sms","state":"live","firesAfterMinutes":[15,"x",0,5.9]},
                   {"id":" "},{"id":7},null,
                   {"id":"m2","state":"LIVE","managed":"true","statusUpdates":true,"cooldownEndsAt":"soon"}],
        "limits":{"methodsPerUser":5.7,"rulesPerUser":"4","maxDelayMinutes":-1.5}})"),
                                                 modelSite);
    ASSERT_FALSE(self.unknown);
    EXPECT_FALSE(self.reachable);
    EXPECT_EQ(self.pushEnabled, false);

    // Of five channels, sms and voice remain. The blank name, the bare text and the object without
    // a "channel" are dropped.
    ASSERT_EQ(self.channels.size(), 2);
    const NotifyChannel &sms = self.channels.at(0);
    EXPECT_EQ(sms.channel, u"sms"_s);
    EXPECT_TRUE(sms.available);
    EXPECT_EQ(sms.label, u"Text"_s);
    // Texts are trimmed, so " + " gives "+". A hint of blanks and a numeric placeholder both end
    // up as no value.
    EXPECT_EQ(sms.prefix, std::optional(u"+"_s));
    EXPECT_FALSE(sms.hint);
    EXPECT_FALSE(sms.placeholder);
    EXPECT_FALSE(self.channels.at(1).available) << "a text is not true";
    // Voice has the text "true" as its available flag, so it is listed as unavailable and only sms
    // can be added.
    EXPECT_EQ(self.addableChannels().size(), 1);
    EXPECT_EQ(self.unavailableChannels().first().channel, u"voice"_s);

    // The blank id, the numeric id and the null are dropped, which leaves m1 and m2.
    ASSERT_EQ(self.methods.size(), 2);
    // From [15,"x",0,5.9] the text is dropped, 5.9 is cut to 5, and the rest is sorted to 0, 5,
    // 15.
    EXPECT_EQ(self.methods.at(0).firesAfterMinutes, (QList<int>{0, 5, 15}));
    EXPECT_EQ(self.methods.at(0).state, NotifyMethodState::live);
    const NotifyMethod &odd = self.methods.at(1);
    // State names match by exact case. "LIVE" gives the unknown state, and the method stays in the
    // list.
    EXPECT_EQ(odd.state, NotifyMethodState::unknown);
    EXPECT_FALSE(odd.managed);
    EXPECT_TRUE(odd.statusUpdates);
    EXPECT_FALSE(odd.cooldownEndsAt);
    // An id is enough to keep a method; a missing channel just leaves an empty text.
    EXPECT_TRUE(odd.channel.isEmpty());

    // Fractions are cut towards zero: 5.7 gives 5 and -1.5 gives -1, so a negative limit is passed
    // on as it stands. The text "4" and a missing limit give no value.
    EXPECT_EQ(self.limits.methodsPerUser, 5);
    EXPECT_FALSE(self.limits.rulesPerUser);
    EXPECT_EQ(self.limits.maxDelayMinutes, -1);
    EXPECT_FALSE(self.limits.verifyAttempts);
    EXPECT_EQ(NotifyLimits::fromJson(notifyWire("[5]")), NotifyLimits{});
}

TEST(NotifySelfRead, DerivedListsKeepTheirOrder)
{
    // The methods cover four states, and stopped appears both managed (b) and not managed (d), to
    // separate the two filters.
    const NotifySelf self = NotifySelf::fromJson(notifyWire(R"({"unknown":false,"methods":[
        {"id":"a","state":"silent"},{"id":"b","state":"stopped","managed":true},{"id":"c","state":"live"},
        {"id":"d","state":"stopped"},{"id":"e","state":"unverified"}]})"),
                                                 modelSite);
    const auto ids = [](const QList<NotifyMethod> &methods) {
        QStringList out;
        for (const NotifyMethod &m : methods)
            out << m.id;
        return out;
    };
    // Only the managed method b is left out; the state plays no part.
    EXPECT_EQ(ids(self.personalMethods()), (QStringList{u"a"_s, u"c"_s, u"d"_s, u"e"_s}));
    // Silent and stopped methods count as not routed, but b is missing although it is stopped,
    // because it is managed.
    EXPECT_EQ(ids(self.notRoutedMethods()), (QStringList{u"a"_s, u"d"_s}));
}

TEST(NotifyTime, IsoTextsOnly)
{
    EXPECT_EQ(notifyTime(QJsonValue(u" 2026-03-01T10:00:05Z "_s)),
              std::optional(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 5), Qt::UTC)));
    // The offset is applied, so 12:00 at +02:00 is 10:00 UTC, and the fraction .123456 is cut to
    // 123 ms.
    EXPECT_EQ(notifyTime(QJsonValue(u"2026-03-01T12:00:05.123456+02:00"_s)),
              std::optional(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 5, 123), Qt::UTC)));
    // A text without a zone is read as local time. The expected value is built the same way, so
    // the test holds in whatever zone the machine runs.
    const std::optional<QDateTime> local = notifyTime(QJsonValue(u"2026-03-01T10:00:05"_s));
    ASSERT_TRUE(local);
    // Checked separately because comparing two QDateTime values compares the instants, not how
    // they are expressed.
    EXPECT_EQ(local->timeSpec(), Qt::UTC);
    EXPECT_EQ(*local, QDateTime(QDate(2026, 3, 1), QTime(10, 0, 5), Qt::LocalTime).toUTC());
    // A number is not taken as seconds since the epoch, even where it would make a plausible time.
    for (const QJsonValue &value : {QJsonValue(u""_s), QJsonValue(u"soon"_s), QJsonValue(1700000000), QJsonValue(),
                                    QJsonValue(true)})
        EXPECT_FALSE(notifyTime(value));
}

TEST(NotifyReceipts, ReadTolerantly)
{
    const NotifyAddReceipt added =
        NotifyAddReceipt::fromJson(notifyWire(R"({"id":" m9 ","verificationSent":true,"cooldownEndsAt":"2026-03-01T10:01:00Z"})").toObject());
    EXPECT_EQ(added.id, u"m9"_s);
    EXPECT_TRUE(added.verificationSent);
    EXPECT_TRUE(added.cooldownEndsAt);
    // Values of the wrong type fall back to the defaults, so the result equals an empty receipt
    // and nothing fails.
    EXPECT_EQ(NotifyAddReceipt::fromJson(notifyWire(R"({"id":9,"verificationSent":"yes"})").toObject()), NotifyAddReceipt{});

    EXPECT_TRUE(NotifyResendReceipt::fromJson(notifyWire(R"({"sameCode":true})").toObject()).sameCode);
    // Only the JSON boolean counts as true; the number 1 does not.
    EXPECT_FALSE(NotifyResendReceipt::fromJson(notifyWire(R"({"sameCode":1})").toObject()).sameCode);

    struct Case {
        const char *answer;
        std::optional<QString> warning;
        bool unreachable;
    };
    // The warning is trimmed before it is compared. A blank one stays as an empty text, while a
    // number or a missing key gives no warning at all, and only no_reachable_method_left marks the
    // user as unreachable.
    const QList<Case> cases{
        {R"({"deleted":true,"warning":"no_reachable_method_left"})", u"no_reachable_method_left"_s, true},
        {R"({"warning":" no_reachable_method_left "})", u"no_reachable_method_left"_s, true},
        {R"({"warning":""})", u""_s, false},
        {R"({"warning":"other"})", u"other"_s, false},
        {R"({"warning":3})", std::nullopt, false},
        {R"({"deleted":true})", std::nullopt, false},
    };
    for (const Case &c : cases) {
        const NotifyDeleteReceipt receipt = NotifyDeleteReceipt::fromJson(notifyWire(c.answer).toObject());
        EXPECT_EQ(receipt.warning, c.warning) << c.answer;
        EXPECT_EQ(receipt.leftUnreachable(), c.unreachable) << c.answer;
    }
}

// Builds the failure for a request that was answered with an error status, with the parsed body as
// the response data.
HttpFailure answered(int status, const char *body)
{
    HttpResponse response;
    response.statusCode = status;
    response.data = notifyWire(body);
    return HttpFailure(HttpFailureKind::badResponse, RequestOptions{}, response);
}

TEST(NotifyFailure, ReadsTheDetailObjectOnly)
{
    // Each field is read from inside "detail". The message is trimmed and the 30.5 seconds are cut
    // to 30.
    const NotifyException invalid = notifyFailure(answered(
        400, R"({"detail":{"code":"code_invalid","message":"  That code isn't right. ","attemptsRemaining":2,
                 "retryAfter":30.5,"cooldownEndsAt":"2026-03-01T10:01:00Z"}})"));
    EXPECT_EQ(invalid.status(), 400);
    EXPECT_EQ(invalid.code(), std::optional(u"code_invalid"_s));
    EXPECT_EQ(invalid.text(), u"That code isn't right."_s);
    EXPECT_EQ(invalid.attemptsRemaining(), 2);
    EXPECT_EQ(invalid.retryAfter(), 30);
    EXPECT_EQ(invalid.cooldownEndsAt(), std::optional(QDateTime(QDate(2026, 3, 1), QTime(10, 1), Qt::UTC)));
    EXPECT_EQ(invalid.toString(), u"NotifyException(400, code_invalid: That code isn't right.)"_s);
    EXPECT_FALSE(invalid.isIdentityFailure());

    // A "detail" that is a plain text becomes the message, and there is then no code.
    const NotifyException textDetail = notifyFailure(answered(409, R"({"detail":"  Taken. ","code":"top"})"));
    EXPECT_EQ(textDetail.message(), std::optional(u"Taken."_s));
    EXPECT_FALSE(textDetail.code()) << "a top-level code is not read";

    // Without a "detail" nothing in the body is used, and the text comes from the underlying
    // error.
    const NotifyException topOnly = notifyFailure(answered(400, R"({"code":"code_invalid","message":"x"})"));
    EXPECT_FALSE(topOnly.code());
    EXPECT_FALSE(topOnly.message());
    EXPECT_EQ(topOnly.text(), topOnly.error()->message());

    // A blank code and an empty message count as missing, and a count given as text is ignored.
    // The printed form shows "-" for the missing code.
    const NotifyException blank =
        notifyFailure(answered(403, R"({"detail":{"code":"  ","message":"","attemptsRemaining":"2"}})"));
    EXPECT_FALSE(blank.code());
    EXPECT_FALSE(blank.attemptsRemaining());
    EXPECT_EQ(blank.toString(), u"NotifyException(403, -: "_s + blank.error()->message() + u')');

    // These three codes mark an identity failure; code_invalid above does not.
    for (const char *code : {"not_provisioned", "identity_ambiguous", "identity_unresolved"}) {
        const QByteArray body = R"({"detail":{"code":")" + QByteArray(code) + R"("}})";
        EXPECT_TRUE(notifyFailure(answered(403, body.constData())).isIdentityFailure()) << code;
    }
}

TEST(NotifyFailure, NoAnswerAndReadBack)
{
    // No response is passed, so there is no status, and the printed form shows "null" in its
    // place.
    const NotifyException offline = notifyFailure(HttpFailure(HttpFailureKind::connectionError, RequestOptions{}));
    EXPECT_FALSE(offline.status());
    ASSERT_TRUE(offline.error());
    EXPECT_EQ(offline.text(), offline.error()->message());
    EXPECT_TRUE(offline.toString().startsWith(u"NotifyException(null, -: "_s));

    const NotifyException readBack = notifyReadBackFailure();
    EXPECT_EQ(readBack.code(), std::optional(u"read_back_failed"_s));
    // The wording leaves open whether the write took effect, because this failure arises after the
    // backend has accepted it.
    EXPECT_EQ(readBack.text(), u"Your change may have been saved, but we could not read the result. Reload this "
                               u"screen before trying again."_s);
    // The cast shows that the wrapped error is an ApiException, not only some base type.
    EXPECT_NE(dynamic_cast<const ApiException *>(readBack.error().get()), nullptr);
    EXPECT_EQ(readBack.error()->message(), u"Unreadable response"_s);
    EXPECT_FALSE(readBack.status());
}

} // namespace
