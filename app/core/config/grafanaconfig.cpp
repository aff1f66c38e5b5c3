/*
 * Turns a site slug into the address of its dashboard service. The one-argument lookup supplies
 * the build's sites domain and override table; the other consults that table before it checks the
 * slug.
 */
#include "core/config/grafanaconfig.h"

#include "core/config/buildsettings.h"

#include <QRegularExpression>

namespace korvo {

bool isSiteSlug(const QString &slug)
{
    static const QRegularExpression label(QStringLiteral("^[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?$"));
    return label.match(slug).hasMatch();
}

namespace {
// "slug=https://address;slug2=…" from the build settings; empty in production.
QList<GrafanaConfig> buildOverrides()
{
    QList<GrafanaConfig> out;
    const QString table = QString::fromUtf8(build::siteOverrides);
    for (const QString &entry : table.split(u';', Qt::SkipEmptyParts)) {
        const auto eq = entry.indexOf(u'=');
        // Skips an entry without '=' (indexOf gives -1) or with nothing before it (0).
        if (eq <= 0)
            continue;
        out.append({QUrl(entry.mid(eq + 1)), entry.left(eq)});
    }
    return out;
}
} // namespace

std::optional<GrafanaConfig> grafanaConfigForSlug(const QString &slug, const QString &sitesDomain,
                                                  const QList<GrafanaConfig> &overrides)
{
    // An override applies before the slug check, so its slug need not be a DNS label; the first
    // match wins.
    for (const GrafanaConfig &o : overrides) {
        if (o.slug == slug)
            return o;
    }
    if (!isSiteSlug(slug))
        return std::nullopt;
    return GrafanaConfig{QUrl(QStringLiteral("https://") + slug + u'.' + sitesDomain), slug};
}

std::optional<GrafanaConfig> grafanaConfigForSlug(const QString &slug)
{
    // Parsed on the first call and reused by later ones.
    static const QList<GrafanaConfig> overrides = buildOverrides();
    return grafanaConfigForSlug(slug, QString::fromUtf8(build::sitesDomain), overrides);
}

} // namespace korvo
