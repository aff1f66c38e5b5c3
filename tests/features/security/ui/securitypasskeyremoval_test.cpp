// Removing a passkey against the stateful fake backend: the confirmation,
// the security challenge, a code by e-mail, then the DELETE that carries the
// verified challenge in "X-Step-Up", and the card redrawn without it.
#include "securityuifixture.h"

#include "features/security/ui/passkeysbodymodel.h"
#include "features/security/ui/passkeysheetmodels.h"

#include "security/fakesecuritybackend.h"
#include "security/fakesecurityhttp.h"

#include <QSignalSpy>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Uses a backend that keeps state instead of a scripted overview, so a DELETE changes what the
// next GET returns and the card can be seen to lose its row.
class PasskeyRemoval : public SecurityUiFixture {
protected:
    [[nodiscard]] bool scriptsOverview() const override { return false; }
    // The base goes first because the server and the clock used below are set up there.
    void SetUp() override
    {
        SecurityUiFixture::SetUp();
        backend = std::make_unique<FakeSecurityBackend>(
            FakeSecurityUser::demo(u"plant-7"_s, u"a•••@plant.example"_s, clock.nowUtc()), clock);
        // Stands in for the mailbox: each code the backend sends lands in this list, where the
        // step-up script below picks up the newest.
        backend->setCodeSink([this](const FakeSentCode &code) { codes.append(code); });
        serveFakeSecurity(server, *backend);
        // What the step-up sheet does for "Email me a code": send it, then
        // type the code that arrived.
        recorder.verify = [this](StepUpChallenge challenge) -> QCoro::Task<std::optional<StepUpResult>> {
            // Looked up when the step-up runs, not in SetUp, and kept in a local so the client
            // stays alive across both awaits. The captured this belongs to the stored closure, so
            // recorder.verify must not be replaced while a step-up is still running.
            const std::shared_ptr<TolvanStepUpClient> client = container->read(tolvanStepUpClientProvider);
            auto sending = client->codeSend(challenge.challengeId, StepUpRung::email);
            co_await sending;
            // If no code arrived, an empty one is submitted and the verify call decides, since
            // last() on an empty list isn't allowed.
            const QString code = codes.isEmpty() ? QString() : codes.last().code;
            auto checking = client->codeVerify(challenge.challengeId, code);
            const StepUpVerified verified = co_await checking;
            // Without a verified answer the caller gets no result, so there is no challenge to put
            // on the DELETE.
            if (!verified.isVerified())
                co_return std::nullopt;
            co_return StepUpResult{challenge.challengeId, verified.runId};
        };
    }
    // Members of this class are destroyed before those of its base, so the server is closed here,
    // while the backend that answers its requests still exists.
    void TearDown() override
    {
        SecurityUiFixture::TearDown();
        server.close();
    }

    std::unique_ptr<FakeSecurityBackend> backend;
    QList<FakeSentCode> codes;
};

TEST_F(PasskeyRemoval, ConfirmChallengeCodeThenDeleteWithTheVerifiedChallenge)
{
    PasskeysBodyModel &card = open<PasskeysBodyModel>();
    // A copy, not a reference: the removal shrinks this list, and the id and name are still needed
    // afterwards.
    const FakePasskey removed = backend->user().passkeys.first();
    ASSERT_TRUE(card.rows()->find(u"passkey-"_s + removed.id));

    PasskeySheetModel &sheet = open<PasskeySheetModel>(false);
    sheet.setPasskey(PasskeySummary{removed.id, removed.name, removed.createdAt, removed.lastUsedAt, removed.backedUp});
    // Attached before remove() is called, so the close signal can't be missed.
    QSignalSpy closed(&sheet, &PasskeySheetModel::closeRequested);
    // Marks where the removal's own requests begin; the overview load made for the card comes
    // before it.
    const qsizetype first = server.requests().size();

    sheet.remove(nullptr);
    // Ends on either outcome, so a refusal fails on the next line with its sentence instead of
    // running into the timeout.
    ASSERT_TRUE(waitUntil([&] { return closed.size() == 1 || !sheet.error().isEmpty(); },
                          u"closed.size() == 1 || !sheet.error().isEmpty()"_s));
    ASSERT_TRUE(sheet.error().isEmpty()) << sheet.error().toStdString();

    ASSERT_EQ(recorder.confirms.size(), 1);
    EXPECT_EQ(recorder.confirms.first().message,
              u"\""_s + removed.name
                  + u"\" will no longer sign you in or verify a command. If it is your last passkey, commands switch off until you add another."_s);
    EXPECT_EQ(recorder.stepUpTitles, QStringList{u"Verify before removing"_s});
    ASSERT_EQ(codes.size(), 1);
    const QString challengeId = codes.first().challengeId;
    // The closing sheet doesn't prove that the reload has reached the server, so the fifth request
    // is waited for before the list is compared.
    ASSERT_TRUE(
        waitUntil([&] { return server.requests().size() >= first + 5; }, u"server.requests().size() >= first + 5"_s));
    EXPECT_EQ(requestLines().mid(first, 5), (QStringList{
                                                 u"POST /me/security/challenge"_s,
                                                 u"POST /stepup/"_s + challengeId + u"/code/send"_s,
                                                 u"POST /stepup/"_s + challengeId + u"/code/verify"_s,
                                                 u"DELETE /me/security/passkeys/"_s + removed.id,
                                                 u"GET /me/security"_s,
                                             }));
    // Counted from first, 0 is the challenge, 1 the sending, 2 the check and 3 the DELETE.
    const RecordedRequest deletion = server.requests().at(first + 3);
    EXPECT_EQ(deletion.headers.value("x-step-up"), challengeId.toUtf8());

    EXPECT_EQ(backend->user().passkeys.size(), 1);
    // A recorded GET isn't yet a redrawn card: the answer still has to come back and replace the
    // rows.
    ASSERT_TRUE(waitUntil([&] { return !card.rows()->find(u"passkey-"_s + removed.id); },
                          u"!card.rows()->find(passkey- + removed.id)"_s));
    EXPECT_TRUE(card.rows()->find(u"passkey-"_s + backend->user().passkeys.first().id));
}

TEST_F(PasskeyRemoval, ADeleteTheBackendRefusesKeepsTheSheetOpenWithItsSentence)
{
    open<PasskeysBodyModel>();
    const FakePasskey kept = backend->user().passkeys.first();
    // A sheet that claims a verification the backend never saw.
    recorder.verify = [](StepUpChallenge) -> QCoro::Task<std::optional<StepUpResult>> {
        // The client takes this for a completed step-up, so the DELETE does go out and the refusal
        // has to come from the backend.
        co_return StepUpResult{u"ch-unverified"_s, std::nullopt};
    };
    PasskeySheetModel &sheet = open<PasskeySheetModel>(false);
    sheet.setPasskey(PasskeySummary{kept.id, kept.name, kept.createdAt, kept.lastUsedAt, kept.backedUp});
    QSignalSpy closed(&sheet, &PasskeySheetModel::closeRequested);
    sheet.remove(nullptr);
    ASSERT_TRUE(waitUntil([&] { return !sheet.error().isEmpty(); }, u"!sheet.error().isEmpty()"_s));
    // The sheet is neither busy nor closed, so the user can read the sentence and try again.
    EXPECT_FALSE(sheet.busy());
    EXPECT_EQ(closed.size(), 0);
    // Shows that the error followed a real DELETE carrying the claimed id, and not a check made
    // before anything was sent.
    const QList<RecordedRequest> deletes = writes();
    ASSERT_FALSE(deletes.isEmpty());
    EXPECT_EQ(deletes.last().method, QByteArray("DELETE"));
    EXPECT_EQ(deletes.last().headers.value("x-step-up"), QByteArray("ch-unverified"));
    EXPECT_EQ(backend->user().passkeys.size(), 2);
}

} // namespace
