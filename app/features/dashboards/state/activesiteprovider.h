#pragma once
// The site the user works in. Until the user's site list is loaded here, the
// active site is the one named by the current client id, its name its slug.

#include "core/config/configproviders.h"
#include "core/kernel/providers.h"

#include <QString>

#include <optional>

namespace korvo {

struct Site {
    QString name;
    QString slug;
    bool operator==(const Site &other) const = default;
};

inline const Provider<std::optional<Site>> activeSiteProvider(
    QStringLiteral("activeSiteProvider"), [](Ref &ref) -> std::optional<Site> {
        const std::optional<QString> slug = ref.watch(currentClientIdProvider);
        if (!slug || slug->isEmpty())
            return std::nullopt;
        return Site{*slug, *slug};
    });

} // namespace korvo
