/*
 * Splits a token at its dots, decodes the middle segment from base64url to UTF-8 text and parses
 * that as an ordered JSON object. Every stage throws on failure, so a caller gets the whole
 * payload or none of it.
 */
#include "domain/entities/jwtpayload.h"

#include <QStringDecoder>

namespace korvo {

OrderedJsonObject decodeJwtPayload(const QString &token)
{
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3)
        throw FormatException("Not a JWT: expected 3 dot-separated segments");

    QByteArray encoded = parts.at(1).toLatin1();
    // JWT segments normally come without padding, so it is restored to a multiple of four: 10
    // characters get two "=", 12 get none.
    if (!encoded.endsWith('='))
        encoded.append(QByteArray((4 - encoded.size() % 4) % 4, '='));
    const auto decoded = QByteArray::fromBase64Encoding(
        encoded, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw FormatException("JWT payload is not a JSON object");

    // Strict UTF-8: a payload with malformed bytes is refused, not repaired.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*decoded);
    if (utf8.hasError())
        throw FormatException("JWT payload is not a JSON object");

    auto payload = OrderedJsonObject::fromJson(text.toUtf8());
    if (!payload)
        throw FormatException("JWT payload is not a JSON object");
    return *payload;
}

} // namespace korvo
