// The step-up server's answers, each read from the same object.
#include "harness.h"

#include "features/stepup/data/stepupmodels.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvo::fuzz {

namespace {

// An absent instant passes. One that is present must be valid and carry the UTC spec itself, so a
// local time for the same moment fails.
void checkStepUpInstant(const std::optional<QDateTime> &instant)
{
    if (instant)
        require(instant->isValid() && instant->timeSpec() == Qt::UTC, "an instant is not a valid UTC time");
}

} // namespace

int stepUpAnswers(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes(data, size));
    // An array or unparsable input gives an empty object here, so the readers below also run with
    // every field missing.
    const QJsonObject json = document.object();
    (void)StepUpChallenge::fromJson(json).rungs.passkeyOffered();
    const StepUpInfo info = StepUpInfo::fromJson(json);
    checkStepUpInstant(info.expiresAt);
    (void)info.isVerified();
    (void)StepUpStatus::fromJson(json).isExpired();
    (void)StepUpVerified::fromJson(json).isVerified();
    (void)StepUpCodeSent::fromJson(json);
    (void)StepUpPushSent::fromJson(json);
    // Values are tried whatever their key, so each parser also meets types it was not written for.
    for (const QJsonValue &value : json) {
        checkStepUpInstant(parseStepUpUtc(value));
        (void)stepUpStepLine(value);
        (void)stepUpRungFromWire(value);
        if (value.isObject())
            (void)StepUpRungs::fromJson(value.toObject());
    }
    // Empty unless the top level is an array, so at most one of these two loops has elements.
    for (const QJsonValue &value : document.array())
        (void)stepUpStepLine(value);
    return 0;
}

} // namespace korvo::fuzz
