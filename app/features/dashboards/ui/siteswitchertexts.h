#pragma once
// The site switcher's own texts.

#include <QString>

namespace korvo::siteswitchertexts {

inline const QString title = QStringLiteral("Switch site");
inline const QString subtitle = QStringLiteral("Choose which plant to view");
inline const QString close = QStringLiteral("Close");
inline const QString searchHint = QStringLiteral("Search sites…");
inline const QString requestAccess = QStringLiteral("Request access to a site");
inline const QString allClear = QStringLiteral("All clear");
inline const QString activeAlarm = QStringLiteral(" active alarm");
inline const QString currentSite = QStringLiteral("current site");
// The request-access mail's subject, as written in the link.
inline const QString accessSubject = QStringLiteral("Site%20access%20request");

} // namespace korvo::siteswitchertexts
