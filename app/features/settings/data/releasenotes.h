#pragma once
// The release notes built into the app: one entry per release, oldest
// first, each with the bullet points of what changed in it.

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo {

struct ReleaseNoteEntry {
    int sequence = 0; // higher is newer
    QString date;     // ISO calendar date; kept, not shown
    QStringList lines;
    bool operator==(const ReleaseNoteEntry &other) const = default;
};

// Every release up to this build's, by sequence from 1, oldest first.
[[nodiscard]] const QList<ReleaseNoteEntry> &builtInReleaseNotes();

} // namespace korvo
