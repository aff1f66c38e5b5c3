/*
 * Joins the version and build number given at build time into one display text and publishes it
 * through a provider that depends on no other.
 */
#include "core/device/appversion.h"

#include "core/config/buildsettings.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString appVersionText(const QString &version, const QString &build)
{
    if (build.isEmpty())
        return version;
    return version + u" ("_s + build + u')';
}

const FutureProvider<QString> appVersionProvider(u"appVersionProvider"_s, [](Ref) -> QCoro::Task<QString> {
    co_return appVersionText(QString::fromUtf8(build::version), QString::fromUtf8(build::buildNumber));
});

} // namespace korvo
