/*
 * Compares this build's release sequence with the one stored on the device and derives the notes
 * in between. Recording the current sequence through markSeen empties that list, because it
 * watches the stored number; maybeShowWhatsNew reads the same providers to choose between pushing
 * the screen and recording quietly.
 */
#include "features/settings/state/whatsnew.h"

#include "core/config/configproviders.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
const QString lastSeenKey = u"whats_new_last_seen_seq"_s;
constexpr int currentReleaseSeq = 86;
} // namespace

const Provider<QList<ReleaseNoteEntry>> releaseNotesProvider(u"releaseNotesProvider"_s,
                                                             [](Ref &) { return builtInReleaseNotes(); });

const Provider<int> releaseSeqProvider(u"releaseSeqProvider"_s, [](Ref &) { return currentReleaseSeq; });

std::optional<int> LastSeenReleaseSeq::build()
{
    const std::optional<qint64> stored = ref().watch(preferencesProvider)->getInt(lastSeenKey);
    if (!stored)
        return std::nullopt;
    // The store holds 64-bit numbers. Clamping keeps an outsized value at the int limit, where a
    // bare cast could turn 4294967296 into 0 and bring old notes back.
    return int(std::clamp<qint64>(*stored, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void LastSeenReleaseSeq::markSeen(int sequence)
{
    setState(sequence);
    ref().read(preferencesProvider)->setInt(lastSeenKey, sequence);
}

const NotifierProvider<LastSeenReleaseSeq> lastSeenReleaseSeqProvider(u"lastSeenReleaseSeqProvider"_s);

const Provider<QList<ReleaseNoteEntry>> unseenReleaseNotesProvider(u"unseenReleaseNotesProvider"_s, [](Ref &ref) {
    QList<ReleaseNoteEntry> unseen;
    const std::optional<int> lastSeen = ref.watch(lastSeenReleaseSeqProvider);
    const int current = ref.watch(releaseSeqProvider);
    if (!lastSeen || *lastSeen >= current)
        return unseen;
    for (const ReleaseNoteEntry &entry : ref.watch(releaseNotesProvider)) {
        // With 84 seen and 86 current, entries 85 and 86 qualify and 87 does not.
        if (entry.sequence > *lastSeen && entry.sequence <= current && !entry.lines.isEmpty())
            unseen.append(entry);
    }
    std::stable_sort(unseen.begin(), unseen.end(),
                     [](const ReleaseNoteEntry &a, const ReleaseNoteEntry &b) { return a.sequence > b.sequence; });
    return unseen;
});

bool maybeShowWhatsNew(ProviderContainer &container, const std::function<void(const QString &location)> &push)
{
    const std::optional<int> lastSeen = container.read(lastSeenReleaseSeqProvider);
    const int current = container.read(releaseSeqProvider);
    if (!lastSeen) {
        container.read(lastSeenReleaseSeqProvider.notifier()).markSeen(current);
        return false;
    }
    if (!container.read(unseenReleaseNotesProvider).isEmpty()) {
        // Nothing is recorded on this path: the notes stay unseen until "Continue", so leaving
        // earlier offers them again.
        push(u"/whats-new"_s);
        return true;
    }
    // A device that has seen a higher sequence, as after a downgrade, keeps its mark.
    if (*lastSeen >= current)
        return false;
    // A release without notes still moves the mark, say from 85 to 86.
    container.read(lastSeenReleaseSeqProvider.notifier()).markSeen(current);
    return false;
}

} // namespace korvo
