#pragma once
// The dashboard viewer's own texts.

#include "core/json/modelreaderror.h"

#include <QString>

#include <exception>

namespace korvo::dashboardviewertexts {

inline const QString title = QStringLiteral("Dashboard");
inline const QString loading = QStringLiteral("Loading");
inline const QString failedTitle = QStringLiteral("Couldn\u2019t load this dashboard");
inline const QString failedBody = QStringLiteral("Check your connection and try again.");
// Under failedTitle when the dashboard came but does not read.
inline const QString unreadableBody = QStringLiteral("The dashboard arrived but couldn\u2019t be read.");
inline const QString tryAgain = QStringLiteral("Try again");

// The failure message's second line for a dashboard that failed to load: a
// read failure is not the connection's.
[[nodiscard]] inline QString failedBodyFor(const std::exception_ptr &error)
{
    if (!error)
        return failedBody;
    try {
        std::rethrow_exception(error);
    } catch (const ModelReadError &) {
        return unreadableBody;
    } catch (...) {
        return failedBody;
    }
}

} // namespace korvo::dashboardviewertexts
