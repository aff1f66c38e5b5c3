/*
 * Judges a list of connection results online by scanning for one that is not none, and carries a
 * failure's message into a standard exception.
 */
#include "core/connectivity/connectivityservice.h"

#include <algorithm>

namespace korvo {

bool isOnline(const QList<ConnectivityResult> &results)
{
    return std::any_of(results.cbegin(), results.cend(),
                       [](ConnectivityResult result) { return result != ConnectivityResult::none; });
}

ConnectivityError::ConnectivityError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

} // namespace korvo

#include "moc_connectivityservice.cpp"
