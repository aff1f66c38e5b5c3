#pragma once
// Where one site's dashboard service lives. The address is made from the
// slug, so only a slug that is a plain DNS label gets one: a slug from a push
// or a link can never point the app (and its token) at another host.

#include <QString>
#include <QUrl>

#include <optional>

namespace korvo {

struct GrafanaConfig {
    QUrl baseUrl;
    QString slug;
    friend bool operator==(const GrafanaConfig &, const GrafanaConfig &) = default;
};

// [a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?
[[nodiscard]] bool isSiteSlug(const QString &slug);

// The per-site override table first, else https://<slug>.<sites domain>;
// nothing for a slug that is not a DNS label.
[[nodiscard]] std::optional<GrafanaConfig> grafanaConfigForSlug(const QString &slug);
// The same with an explicit parent domain and override table (tests).
[[nodiscard]] std::optional<GrafanaConfig> grafanaConfigForSlug(const QString &slug, const QString &sitesDomain,
                                                                const QList<GrafanaConfig> &overrides);

} // namespace korvo
