#pragma once
// Where staged code-push patches live and how they are laid out, shared by
// the app (which downloads and stages them) and the host program (which
// picks one at start). A patch folder belongs to one release of the program
// and one publisher certificate, so that a patch never outlives the release
// it was made for and dev and published builds never see each other's:
//
//   <base>/<release>/<certificate tag>/<patch>/app.so
//                                             /app.so.sig   detached signature
//                                             /patch.json   {"patch", "sha256", "release", "track"}
//
// Nothing here verifies a module: callers verify the signature first.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace korvo::codepush {

inline constexpr char moduleFileName[] = "app.so";
inline constexpr char signatureFileName[] = "app.so.sig";
inline constexpr char recordFileName[] = "patch.json";

// The environment variable through which the host tells the application
// module which patch it loaded; unset when it loaded the installed module.
inline constexpr char loadedPatchVariable[] = "KORVO_CODE_PUSH_PATCH";

// "<version>" or "<version>+<build>": the release a patch belongs to.
[[nodiscard]] QString releaseName(const QString &version, const QString &build);

// "<user data folder>/codepush".
[[nodiscard]] QString defaultCodePushBase();

// The folder of this release's patches signed for `certificatePem`.
[[nodiscard]] QString patchFolder(const QString &base, const QString &release, const QByteArray &certificatePem);

struct PatchRecord {
    int patch = 0;
    QString sha256; // lower-case hexadecimal
    QString release;
    QString track;
    bool operator==(const PatchRecord &) const = default;
};

[[nodiscard]] QByteArray patchRecordJson(const PatchRecord &record);
// None unless the text is an object with a positive integer "patch" and a
// 64-digit hexadecimal "sha256".
[[nodiscard]] std::optional<PatchRecord> parsePatchRecord(const QByteArray &json);

struct StagedPatch {
    int patch = 0;
    QString folder;
    QString module;
    QString signature;
    PatchRecord record;
};

// The staged patches in `folder`, newest first: the sub-folders named by a
// positive number that hold the module, its signature and a record naming
// that same number. Others (an unfinished download, a stray file) are left out.
[[nodiscard]] std::vector<StagedPatch> stagedPatches(const QString &folder);

} // namespace korvo::codepush
