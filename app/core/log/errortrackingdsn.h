#pragma once
// The error-tracking endpoint in DSN form,
// "scheme://publickey@host[:port][/prefix]/projectid", a setting of the build.

#include <QString>
#include <QUrl>

#include <optional>

namespace korvo {

struct ErrorTrackingDsn {
    QString scheme;    // http or https
    QString publicKey;
    QString host;
    int port = 0;      // explicit or the scheme's default
    QString pathPrefix; // "" or "/prefix"
    QString projectId;

    // Nothing for an empty or malformed DSN. A secret key, if present, is ignored.
    [[nodiscard]] static std::optional<ErrorTrackingDsn> parse(const QString &dsn);
    // <scheme>://<host>:<port>[/prefix]/api/<projectid>/store/
    [[nodiscard]] QUrl storeUrl() const;
};

} // namespace korvo
