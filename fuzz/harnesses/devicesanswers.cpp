// The devices area's answers read from the same bytes: as a device list, as
// a test-push answer and as a test-push failure body.
#include "harness.h"

#include "core/json/modelreaderror.h"
#include "core/network/appexception.h"
#include "data/devices/tolvandevicesclient.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

namespace korvo::fuzz {

// Each of the three readers gets the body whatever the one before it did, since each refusal is
// caught in its own block.
int devicesAnswers(const uint8_t *data, size_t size)
{
    const QByteArray raw = bytes(data, size);
    const QJsonDocument doc = QJsonDocument::fromJson(raw);
    // Bytes that are neither an array nor an object become a null value, the case of an empty
    // answer below.
    const QJsonValue body = doc.isArray()    ? QJsonValue(doc.array())
                            : doc.isObject() ? QJsonValue(doc.object())
                                             : QJsonValue();

    try {
        const QList<DeviceSummary> devices = readDeviceList(body);
        const QJsonArray sent = body.toObject().value(QStringLiteral("devices")).toArray();
        // The reader may drop entries but not add any. For an array body the object is empty, so
        // no device may come back at all.
        require(devices.size() <= sent.size(), "more devices than sent");
        for (const DeviceSummary &device : devices) {
            require(device.channel == QStringLiteral("beta") || device.channel == QStringLiteral("stable"),
                    "a channel other than beta or stable");
            require(device.updatedAt.isValid(), "an invalid last-seen time");
            require(!device.mutedUntil || device.mutedUntil->isValid(), "an invalid mute end");
        }
    } catch (const ApiException &) {
        // Null stands for an empty answer, which has to read without a refusal.
        require(!body.isNull() && !body.isUndefined(), "an empty answer refused");
    }

    try {
        // An array or null body arrives as an empty object, and a result read from it still needs
        // a message.
        const TestPushResult result = TestPushResult::fromJson(body.toObject());
        require(!result.message.isEmpty() && result.message == result.message.trimmed(), "an empty or untrimmed message");
    } catch (const ModelTypeError &) {
        // A missing outcome must not cause the type failure; one that is present may.
        require(body.toObject().contains(QStringLiteral("outcome")), "a type failure without an outcome");
    }

    // A ready-made failure with status 429 is the fallback, so a sentence can be demanded even
    // when the body offers none. The same 429 must show in the text form below.
    const auto mapped = std::make_shared<NetworkException>(QStringLiteral("Mapped."), 429);
    const TestPushException failure = testPushFailureOf(mapped, 429, body);
    require(!failure.text().isEmpty(), "a failure without a sentence");
    require(!failure.code() || (!failure.code()->isEmpty() && *failure.code() == failure.code()->trimmed()),
            "an empty or untrimmed code");
    require(failure.toString().startsWith(QStringLiteral("TestPushException(429, ")), "the text form");
    return 0;
}

} // namespace korvo::fuzz
