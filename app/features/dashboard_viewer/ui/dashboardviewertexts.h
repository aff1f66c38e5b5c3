#pragma once
// The dashboard viewer's own texts.

#include <QString>

namespace korvo::dashboardviewertexts {

inline const QString title = QStringLiteral("Dashboard");
inline const QString loading = QStringLiteral("Loading");
inline const QString failedTitle = QStringLiteral("Couldn\u2019t load this dashboard");
inline const QString failedBody = QStringLiteral("Check your connection and try again.");
inline const QString tryAgain = QStringLiteral("Try again");

} // namespace korvo::dashboardviewertexts
