// The notify area's answers read from the same bytes: as a setup, as a
// method, as each receipt and as an error body.
#include "harness.h"

#include "core/network/httpfailure.h"
#include "data/notify/notifyexception.h"
#include "data/notify/notifymodels.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace korvo::fuzz {

namespace {

void checkTime(const std::optional<QDateTime> &time)
{
    // An absent time passes. A valid time in local form fails even if it names the same instant,
    // because its time spec differs.
    require(!time || (time->isValid() && time->timeSpec() == Qt::UTC), "a time that is not a UTC instant");
}

void checkMethod(const NotifyMethod &method)
{
    require(!method.id.isEmpty() && method.id == method.id.trimmed(), "a method without a trimmed id");
    // Equal neighbours count as sorted: 5, 5, 10 passes and 10, 5 does not.
    require(std::is_sorted(method.firesAfterMinutes.begin(), method.firesAfterMinutes.end()), "unsorted minutes");
    checkTime(method.cooldownEndsAt);
}

} // namespace

int notifyAnswers(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes(data, size));
    // Text that does not parse gives a null document, whose object is empty, so it is read on as
    // {} and not skipped.
    const QJsonValue body = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    const QString site = QStringLiteral("north-basin");

    const NotifySelf self = NotifySelf::fromJson(body, site);
    if (self.unknown) {
        // Comparing with the whole unknown form catches methods or channels left over from a setup
        // that was only partly read.
        require(self == NotifySelf::unknownForm(), "an unknown setup that holds something");
    } else {
        const QJsonObject object = body.toObject();
        // A missing member is undefined and not false, so only a written false makes a setup
        // known. An array body becomes an empty object here and must therefore read as unknown.
        require(object.value(QStringLiteral("unknown")) == QJsonValue(false), "known without unknown: false");
        const QJsonArray methods = object.value(QStringLiteral("methods")).toArray();
        // Entries may be dropped while reading, but never added.
        require(self.methods.size() <= methods.size(), "more methods than sent");
        for (const NotifyMethod &method : self.methods)
            checkMethod(method);
        for (const NotifyChannel &channel : self.channels)
            require(!channel.channel.isEmpty(), "a channel without an id");
        require(self.personalMethods().size() <= self.methods.size(), "more personal methods than methods");
        require(self.notRoutedMethods().size() <= self.personalMethods().size(), "not routed beyond personal");
        // With three channels, two addable and two unavailable would make four, so at least one
        // would be in both lists.
        require(self.addableChannels().size() + self.unavailableChannels().size() <= self.channels.size(),
                "a channel both addable and unavailable");
    }
    // The same body is tried as a single method. Having none is allowed, but one that is read must
    // keep the same rules as those in a setup.
    if (const std::optional<NotifyMethod> method = NotifyMethod::fromJson(body))
        checkMethod(*method);

    // A body that is an array becomes an empty object, so the receipts are also read with every
    // member missing.
    const QJsonObject object = body.toObject();
    const NotifyAddReceipt added = NotifyAddReceipt::fromJson(object);
    checkTime(added.cooldownEndsAt);
    checkTime(NotifyResendReceipt::fromJson(object).cooldownEndsAt);
    const NotifyDeleteReceipt removed = NotifyDeleteReceipt::fromJson(object);
    require(!removed.leftUnreachable() || removed.warning.has_value(), "unreachable without a warning");

    // The response is built by hand around the input, which exercises the error path without a
    // network.
    HttpResponse response;
    response.statusCode = 400;
    response.data = body;
    const NotifyException failure =
        notifyFailure(HttpFailure(HttpFailureKind::badResponse, RequestOptions{}, response));
    // The status must come from the response, whatever the body says.
    require(failure.status() == 400, "the status is lost");
    require(!failure.message() || !failure.message()->trimmed().isEmpty(), "an empty message");
    require(!failure.code() || !failure.code()->isEmpty(), "an empty code");
    checkTime(failure.cooldownEndsAt());
    require(failure.toString().startsWith(QStringLiteral("NotifyException(400, ")), "the text form");
    return 0;
}

} // namespace korvo::fuzz
