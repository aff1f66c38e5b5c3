// The security settings server's answers, each read from the same object.
#include "harness.h"

#include "features/security/data/securitymodels.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace korvo::fuzz {

namespace {

// An absent instant passes; one that is present but invalid fails, since a bad time has to be read
// as none.
void checkSecurityInstant(const std::optional<QDateTime> &instant)
{
    if (instant)
        require(instant->isValid(), "an instant is not a valid time");
}

} // namespace

// The object is read first as a whole overview, then directly as each kind of entry, so the input
// reaches the entry readers without having to nest them in the right lists.
int securityAnswers(const uint8_t *data, size_t size)
{
    const QJsonObject json = QJsonDocument::fromJson(bytes(data, size)).object();
    const SecurityOverview overview = SecurityOverview::fromJson(json);
    for (const PasskeySummary &passkey : overview.passkeys) {
        checkSecurityInstant(passkey.createdAt);
        checkSecurityInstant(passkey.lastUsedAt);
    }
    if (overview.phone) {
        // The cooling-off question is asked at a fixed time, so the same input takes the same path
        // on each run.
        checkSecurityInstant(overview.phone->activeFrom);
        (void)overview.phone->isCoolingOffAt(QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    }
    for (const ApprovalDeviceSummary &device : overview.approvalDevices)
        checkSecurityInstant(device.enrolledAt);
    for (const RemovedApprovalDevice &device : overview.removedApprovalDevices)
        checkSecurityInstant(device.removedAt);
    checkSecurityInstant(PasskeySummary::fromJson(json).createdAt);
    checkSecurityInstant(PhoneFactor::fromJson(json).activeFrom);
    checkSecurityInstant(ApprovalDeviceSummary::fromJson(json).enrolledAt);
    checkSecurityInstant(RemovedApprovalDevice::fromJson(json).removedAt);
    (void)PasskeyRegistrationOptions::fromJson(json);
    // Iterating the object yields its values, so both wire readers also meet numbers, lists and
    // nulls, not just strings.
    for (const QJsonValue &value : json) {
        (void)phoneSourceFromWire(value);
        (void)approverEnrolledViaFromWire(value);
    }
    return 0;
}

} // namespace korvo::fuzz
