#pragma once
// The backend's list of the user's devices under /me/devices: list, remove
// and a test push. The list and the removal go as whoever the app acts for
// (with the view-as header during a session); the test push is always the
// signed-in user's own. Writes are sent once (no retry). Every device id is
// encoded as one path segment, so an id can never name another resource.

#include "core/network/httpclient.h"
#include "data/devices/devicesmodels.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace korvo {

class TolvanDevicesClient {
public:
    explicit TolvanDevicesClient(std::shared_ptr<HttpClient> http);

    // GET /me/devices. Transport failures throw the mapped AppException; an
    // answer that is not an object (or whose "devices" is not a list) throws
    // ApiException. A device that cannot be read is left out alone, with a
    // warning that names it.
    QCoro::Task<QList<DeviceSummary>> list();
    // DELETE /me/devices/<id>. Transport failures throw the mapped AppException.
    QCoro::Task<> remove(QString deviceId);
    // POST /me/devices/<id>/test. HTTP failures throw TestPushException; a
    // non-string "outcome" throws ModelTypeError.
    QCoro::Task<TestPushResult> testPush(QString deviceId);

    // "/me/devices/<id>", the id encoded as one segment.
    [[nodiscard]] static QString devicePath(const QString &deviceId);

    [[nodiscard]] const std::shared_ptr<HttpClient> &http() const { return m_http; }

private:
    std::shared_ptr<HttpClient> m_http;
};

// The devices of a list answer (null for an empty body), each malformed
// element left out with a warning; throws ApiException when the answer itself
// is not a device list.
[[nodiscard]] QList<DeviceSummary> readDeviceList(const QJsonValue &body);

// How a failed test push reads: the mapped failure, the status and, from the
// body's "detail" object, the code, message and retry-after seconds.
[[nodiscard]] TestPushException testPushFailure(const HttpFailure &failure);
// The same reading of an answer's status and decoded body alone.
[[nodiscard]] TestPushException testPushFailureOf(std::shared_ptr<const AppException> mapped,
                                                  std::optional<int> status, const QJsonValue &body);

} // namespace korvo
