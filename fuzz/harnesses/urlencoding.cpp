// Outside values put into request addresses. The input is a list of
// segments separated by NUL bytes.
#include "harness.h"

#include "core/url/urlencoding.h"

#include <QUrl>

#include <cctype>

namespace korvo::fuzz {

namespace {

// True when every byte is unreserved or belongs to a complete percent escape; empty input passes.
bool onlyUnreservedOrEscapes(const QByteArray &encoded)
{
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded.at(i);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved)
            continue;
        // Two bytes must follow the percent sign: "%4" fails because 0 + 2 reaches its size of 2,
        // while "%41" passes. The casts are needed because isxdigit is undefined for negative char
        // values.
        if (c != '%' || i + 2 >= encoded.size() || !std::isxdigit(static_cast<unsigned char>(encoded.at(i + 1))) ||
            !std::isxdigit(static_cast<unsigned char>(encoded.at(i + 2))))
            return false;
        // Skips the two digits; the loop's own increment then steps past the percent sign.
        i += 2;
    }
    return true;
}

} // namespace

int urlEncoding(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    QStringList segments;
    bool dot = false;
    // Empty input still gives one empty segment, so the encoders run at least once.
    for (const QByteArray &part : input.split('\0')) {
        const QString segment = QString::fromUtf8(part);
        segments.append(segment);
        dot = dot || segment == u"." || segment == u"..";
        const QByteArray encoded = url::encodePathSegment(segment);
        require(onlyUnreservedOrEscapes(encoded), "segment keeps a reserved byte raw");
        // Compared with the decoded segment, not with part, because fromUtf8 replaces malformed
        // bytes and the originals cannot come back.
        require(QByteArray::fromPercentEncoding(encoded) == segment.toUtf8(), "segment does not decode back");
        const QByteArray query = url::encodeQueryValue(segment);
        require(onlyUnreservedOrEscapes(query), "query value keeps a reserved byte raw");
        require(QByteArray::fromPercentEncoding(query) == segment.toUtf8(), "query value does not decode back");
    }
    const QByteArray path = url::encodePath(segments);
    require(url::hasDotSegment(path) == dot, "dot segment not recognised");
    (void)url::hasDotSegment(input);
    // Together the two checks on dot demand that buildUrl refuses exactly the paths with a dot
    // segment: returning requires dot to be false, throwing requires it to be true.
    try {
        const QUrl built = url::buildUrl(QUrl(QStringLiteral("https://api.fernlo.test/v1")), path);
        require(!dot, "a dot segment was built into an address");
        require(built.host() == u"api.fernlo.test", "the path changed the host");
        // The fully encoded form is compared so that an escape decoded or encoded twice by QUrl
        // would show up.
        require(built.path(QUrl::FullyEncoded).toLatin1() == "/v1" + path, "the path was not sent as encoded");
    } catch (const url::UnsendablePathError &) {
        require(dot, "a path without dot segments was refused");
    }
    return 0;
}

} // namespace korvo::fuzz
