// In-app locations from links and notifications.
#include "harness.h"

#include "routing/location.h"

namespace korvo::fuzz {

using namespace Qt::StringLiterals;

int routerLocation(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(bytes(data, size));
    const routing::ParsedLocation location = routing::parseLocation(text);
    // A path without a leading slash must be the input's own first characters, so nothing may be
    // rewritten in it.
    require(location.path.startsWith(u'/') || location.path == text.left(location.path.size()),
            "the path is not the location's start");
    require(!location.path.isEmpty(), "an empty path was kept");
    for (const QString &segment : location.segments()) {
        const std::optional<QString> parameter = routing::decodePathParameter(segment);
        // A segment that does not decode is a valid outcome; the rules below bind only decoded
        // ones.
        if (!parameter)
            continue;
        require(*parameter != u"." && *parameter != u"..", "a dot segment became a parameter");
        for (const QChar c : *parameter)
            require(c != u'/' && c != u'\\' && c.unicode() >= 0x20 && c.unicode() != 0x7f,
                    "a parameter holds a separator or a control character");
    }
    // The second parameter shows where the value ends: if an ampersand in the text stayed
    // unencoded, "a&b" would read back as "a".
    const routing::ParsedLocation echoed =
        routing::parseLocation(u"/echo?k="_s + routing::encodeQueryComponent(text) + u"&k2=1"_s);
    require(echoed.value(u"k") == text, "an encoded query value does not read back");
    return 0;
}

} // namespace korvo::fuzz
