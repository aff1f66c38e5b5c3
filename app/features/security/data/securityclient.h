#pragma once
// The backend client of the user's sign-in and verification factors (paths
// under /me/security). Writes are never retried by the transport; the two
// writes the backend guards with a step-up carry the verified challenge id in
// "X-Step-Up". Every HTTP failure is thrown as a StepUpException.

#include "core/kernel/providers.h"
#include "features/security/data/securitymodels.h"
#include "features/stepup/data/stepupmodels.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

class HttpClient;

class TolvanSecurityClient {
public:
    explicit TolvanSecurityClient(std::shared_ptr<HttpClient> http);

    // GET /me/security.
    QCoro::Task<SecurityOverview> get();
    // POST /me/security/phone/verify/send.
    QCoro::Task<StepUpCodeSent> phoneVerifySend();
    // PUT /me/security/passkey-login {"enabled"}.
    QCoro::Task<> setPasskeyLogin(bool enabled);
    // POST /me/security/phone/verify {"code"}.
    QCoro::Task<PhoneFactor> phoneVerify(QString code);
    // POST /me/security/passkeys/options, with "X-Step-Up" when given.
    QCoro::Task<PasskeyRegistrationOptions> passkeyOptions(std::optional<QString> stepUp = std::nullopt);
    // POST /me/security/passkeys {"challenge_id", "credential", "name"}.
    QCoro::Task<PasskeySummary> addPasskey(QString registrationChallengeId, QJsonObject credential, QString name);
    // PATCH /me/security/passkeys/<id> {"name"}.
    QCoro::Task<PasskeySummary> renamePasskey(QString passkeyId, QString name);
    // DELETE /me/security/passkeys/<id> with "X-Step-Up".
    QCoro::Task<> deletePasskey(QString passkeyId, QString challengeId);
    // POST /me/security/challenge.
    QCoro::Task<StepUpChallenge> challenge();
    // POST /me/security/approver/<device id>/allow.
    QCoro::Task<> allowApprover(QString deviceId);
    // DELETE /me/security/approver/<device id>.
    QCoro::Task<> removeApprover(QString deviceId);

private:
    std::shared_ptr<HttpClient> m_http;
};

// Built on the shared backend client and rebuilt with it; kept for the run.
extern const Provider<std::shared_ptr<TolvanSecurityClient>> tolvanSecurityClientProvider;

} // namespace korvo
