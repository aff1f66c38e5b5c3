/*
 * Turns untrusted text into one fully encoded https URL or rejects it, testing size, encoding and
 * characters before the URL parser sees it. InitialDeepLink runs the same check over the
 * arguments, so program paths and options are passed over as non-links.
 */
#include "plugins/deeplinks/deeplinktext.h"

#include <QStringDecoder>
#include <QUrl>

namespace korvo::host {

using namespace Qt::StringLiterals;

std::optional<QString> NormaliseDeepLink(QByteArrayView utf8)
{
    if (utf8.isEmpty() || utf8.size() > kMaxDeepLinkBytes)
        return std::nullopt;
    // Stateless decoding reports a sequence cut off at the end as an error. Decoding happens on
    // conversion to QString, so hasError is meaningful only after that.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(utf8);
    if (decoder.hasError())
        return std::nullopt;
    for (const QChar c : text) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    }
    QUrl link(text, QUrl::StrictMode);
    // Text such as "korvo:abc" parses as a URL but has no host, so it stops here.
    if (!link.isValid() || link.host().isEmpty())
        return std::nullopt;
    const QString scheme = link.scheme().toLower();
    if (scheme == u"korvo"_s)
        link.setScheme(u"https"_s);
    else if (scheme != u"https"_s)
        return std::nullopt;
    return link.toString(QUrl::FullyEncoded);
}

std::optional<QString> InitialDeepLink(const std::vector<std::string> &arguments)
{
    for (const std::string &argument : arguments) {
        if (auto link = NormaliseDeepLink(QByteArrayView(argument.data(), qsizetype(argument.size()))))
            return link;
    }
    return std::nullopt;
}

} // namespace korvo::host
