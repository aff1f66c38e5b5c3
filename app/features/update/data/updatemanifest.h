#pragma once
// The update host's manifest: which release it offers and where its
// installer is. A JSON object with "build", "version", "url" and "sha256";
// other keys are ignored.

#include <QByteArray>
#include <QString>

#include <optional>

namespace korvo {

struct UpdateManifest {
    qint64 build = 0;
    QString version;
    QString url;
    QString sha256;  // lower-cased
    bool operator==(const UpdateManifest &) const = default;
};

// The manifest in `body`, or none with `error` set: the body is not a JSON
// object, a key is missing or of another type, "version" holds a character
// other than ASCII letters, digits, ".", "-", "+" and "_" (it becomes part of
// a file name), or "url" is not an https address. "build" is cut to a whole
// number (held within the 64-bit range).
[[nodiscard]] std::optional<UpdateManifest> readUpdateManifest(const QByteArray &body, QString *error = nullptr);

// Whether the version text may name a file.
[[nodiscard]] bool isUsableVersionText(const QString &version);

// Whether the manifest offers a release newer than the running one: a newer
// version, or the same version (as dotted numbers) with a higher build. The
// running build number text counts as 0 when it is not a number.
[[nodiscard]] bool isNewerOffer(const QString &runningVersion, const QString &runningBuild, const UpdateManifest &offer);

} // namespace korvo
