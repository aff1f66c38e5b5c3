/*
 * Pulls the launch argument and the first two text lines out of toast XML in one streaming pass.
 * The first element decides whether the payload is a toast at all; a syntax error further on still
 * rejects the whole payload, so callers never get partly read content.
 */
#include "platform/toastcontent.h"

#include "platform/platformerror.h"

#include <QXmlStreamReader>

namespace korvo::host {

using namespace Qt::StringLiterals;

namespace {
constexpr HResult kEInvalidArg = static_cast<HResult>(0x80070057u);
}

ToastContent ParseToastXml(const QString &xml)
{
    ToastContent content;
    QXmlStreamReader reader(xml);
    int texts = 0;
    bool root = true;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (root) {
            if (reader.name() != u"toast"_s)
                throw PlatformError(kEInvalidArg, "the payload is not a toast");
            content.launch = reader.attributes().value(u"launch"_s).toString();
            root = false;
        } else if (reader.name() == u"text"_s) {
            // Reads through the matching end tag, so elements nested in a text line join its text
            // and are not counted as lines.
            const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            if (texts == 0)
                content.title = text;
            else if (texts == 1)
                content.body = text;
            // Lines after the second are read but not kept; with a single line the body stays
            // empty.
            ++texts;
        }
    }
    // A root flag still set means that no element was found, as with empty input.
    if (reader.hasError() || root)
        throw PlatformError(kEInvalidArg, "the toast payload is not well-formed XML");
    return content;
}

} // namespace korvo::host
