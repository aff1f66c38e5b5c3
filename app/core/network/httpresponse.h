#pragma once
// An answer that arrived: status, headers, the raw body and the body decoded
// once (JSON when the content type says so, else text), with the request
// options it answers.

#include "core/network/httpheaders.h"
#include "core/network/requestoptions.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace korvo {

struct HttpResponse {
    int statusCode = 0;
    QString statusMessage;
    HttpHeaders headers;
    QByteArray body;
    // Null for an empty body; a JSON body as parsed; any other body as text.
    // Null as well for a successful answer to a request that asked for the
    // bytes alone (RequestOptions::decodeSuccessBody).
    QJsonValue data;
    RequestOptions request;

    [[nodiscard]] bool isSuccess() const { return statusCode >= 200 && statusCode <= 299; }
};

// The decoded form of a body as HttpResponse::data holds it.
[[nodiscard]] QJsonValue decodeBody(const QByteArray &body, const QString &contentType);

} // namespace korvo
