#pragma once
// How a device preference's notifier reads its key: it watches the store, so
// a new store rebuilds it, and it never fails. An unset key gives the
// default quietly; a stored value of the wrong type or an unknown name gives
// the default too, with one warning per key for the run of the container
// (naming the key, never the value, which may be anything).

#include "core/kernel/providers.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// The stored flag, or `fallback`.
[[nodiscard]] bool readBoolPreference(const Ref &ref, const QString &key, bool fallback);

// The position in `names` of the first name equal to the stored text
// (exactly: case and blanks count); none when unset or unusable.
[[nodiscard]] std::optional<qsizetype> readNamedPreference(const Ref &ref, const QString &key, const QStringList &names);

} // namespace korvo
