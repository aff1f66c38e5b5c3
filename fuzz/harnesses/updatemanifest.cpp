// The update host's manifest: whatever the body holds, a manifest it gives
// names a version that can be part of a file name, an https installer on a
// named host and a lower-case digest, and comparing it with the running
// release never fails.
#include "harness.h"

#include "features/update/data/updatemanifest.h"

#include <QUrl>

namespace korvo::fuzz {

int updateManifest(const uint8_t *data, size_t size)
{
    QString error;
    const std::optional<UpdateManifest> manifest = readUpdateManifest(bytes(data, size), &error);
    if (!manifest) {
        require(!error.isEmpty(), "an unusable manifest without a reason");
        return 0;
    }
    require(error.isEmpty(), "a reason beside a manifest");
    require(isUsableVersionText(manifest->version), "a version that cannot name a file");
    for (const QChar c : manifest->version)
        require(c != u'/' && c != u'\\' && c != u'\'' && c != u'"' && !c.isSpace(), "a path or quote character in the version");
    const QUrl url(manifest->url);
    require(url.scheme() == QStringLiteral("https") && !url.host().isEmpty(), "an installer not on an https host");
    require(manifest->sha256 == manifest->sha256.toLower(), "a digest not in lower case");
    (void)isNewerOffer(QStringLiteral("2.3.1"), QStringLiteral("40"), *manifest);
    (void)isNewerOffer(manifest->version, QStringLiteral("x"), *manifest);
    require(!isNewerOffer(manifest->version, QString::number(manifest->build), *manifest), "an offer newer than itself");
    return 0;
}

} // namespace korvo::fuzz
