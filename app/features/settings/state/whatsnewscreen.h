#pragma once
// The what's-new screen ("/whats-new"): the notes this device has not seen,
// newest first, under the app's version once it is known, and "Continue",
// which records them as seen and leaves the screen.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "features/settings/data/releasenotes.h"

#include <QList>
#include <QString>

namespace korvo {

namespace routing {
class AppRouter;
} // namespace routing

namespace whatsnewtexts {
inline const QString title = QStringLiteral("What's new");
inline const QString continueLabel = QStringLiteral("Continue");
inline const QString bullet = QStringLiteral("•");
// "Fernlo " + the app's version text.
[[nodiscard]] QString versionLine(const QString &version);
} // namespace whatsnewtexts

struct WhatsNewScreenState {
    // The unseen notes, newest first. Built in, so always data.
    AsyncValue<QList<ReleaseNoteEntry>> notes;
    // "Fernlo <version>"; empty while the version is not known.
    QString versionLine;

    [[nodiscard]] static bool isEmpty(const QList<ReleaseNoteEntry> &notes) { return notes.isEmpty(); }
    bool operator==(const WhatsNewScreenState &) const = default;
};

[[nodiscard]] WhatsNewScreenState whatsNewScreenState(const QList<ReleaseNoteEntry> &unseen,
                                                      const AsyncValue<QString> &version);

// Follows the unseen notes and the app's version.
extern const Provider<WhatsNewScreenState> whatsNewScreenStateProvider;

// "Continue": the current sequence is recorded as seen; then, when the
// screen still shows on `router`, it pops back where the router can pop and
// else goes to "/".
void continueFromWhatsNew(ProviderContainer &container, routing::AppRouter *router);

} // namespace korvo
