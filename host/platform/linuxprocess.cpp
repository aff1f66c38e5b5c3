/*
 * Supplies the fixed package identity strings and decides whether the process counts as elevated,
 * letting an environment variable outrank the real user id.
 */
#include "platform/linuxprocess.h"

#include <QByteArray>

#include <cstdlib>
#include <unistd.h>

namespace korvo::host {

using namespace Qt::StringLiterals;

QString LinuxPackageIdentity::PackageFamilyName() { return u"Fernlo.Korvo"_s; }

QString LinuxPackageIdentity::AppUserModelId() { return u"Fernlo.Korvo!Fernlo"_s; }

bool LinuxElevation::IsElevated()
{
    const char *forced = std::getenv(kOverrideVariable);
    // Just the exact texts 0 and 1 count; a value such as yes falls through to the user id check.
    if (forced && QByteArray(forced) == "0")
        return false;
    if (forced && QByteArray(forced) == "1")
        return true;
    return ::geteuid() == 0;
}

} // namespace korvo::host
