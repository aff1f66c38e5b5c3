#pragma once
// What's new: after an update the app shows, once, the release notes that
// this device has not seen. The device remembers the highest release
// sequence seen ("whats_new_last_seen_seq"); a first run shows nothing.

#include "core/kernel/providers.h"
#include "features/settings/data/releasenotes.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace korvo {

// The notes built into the app, oldest first (builtInReleaseNotes).
extern const Provider<QList<ReleaseNoteEntry>> releaseNotesProvider;
// The release sequence of this build.
extern const Provider<int> releaseSeqProvider;

// The highest sequence this device has seen; none before the first run ends.
class LastSeenReleaseSeq : public Notifier<std::optional<int>> {
public:
    [[nodiscard]] std::optional<int> build() override;
    void markSeen(int sequence);
};

extern const NotifierProvider<LastSeenReleaseSeq> lastSeenReleaseSeqProvider;

// The entries with lines above the last seen sequence and up to the current
// one, newest first; empty on a first run.
extern const Provider<QList<ReleaseNoteEntry>> unseenReleaseNotesProvider;

// Right after a sign-in: pushes "/whats-new" through `push` and answers true
// when unseen notes exist; otherwise records the current sequence when none or
// an older one is recorded (a first run included) and answers false.
bool maybeShowWhatsNew(ProviderContainer &container, const std::function<void(const QString &location)> &push);

} // namespace korvo
