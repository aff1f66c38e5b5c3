// The backend's error bodies.
#include "harness.h"

#include "core/network/errorbody.h"
#include "core/network/jsontext.h"

namespace korvo::fuzz {

int errorBody(const uint8_t *data, size_t size)
{
    // Bytes that do not parse are handed on as null, so both readers also meet a body without any
    // content.
    const QJsonValue body = parseJson(bytes(data, size)).value_or(QJsonValue());
    (void)tolvanErrorCode(body);
    (void)tolvanErrorDetail(body);
    return 0;
}

} // namespace korvo::fuzz
