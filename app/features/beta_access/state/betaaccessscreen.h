#pragma once
// The beta-access screen's state: its texts, the address "Open Fernlo Korvo"
// opens (the recorded denial's, else the production web app), the opener
// behind that button, and the opening itself.

#include "core/kernel/providers.h"
#include "domain/session/betaaccessdenial.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace korvo {

namespace betaaccesstexts {
inline const QString heading = QStringLiteral("Beta access needed");
inline const QString body = QStringLiteral(
    "Your account doesn't have access to the Fernlo Korvo beta, but you can keep using Fernlo Korvo.");
inline const QString open = QStringLiteral("Open Fernlo Korvo");
inline const QString signOut = QStringLiteral("Sign out");
inline const QString openFailed = QStringLiteral("Couldn't open Fernlo Korvo.");
} // namespace betaaccesstexts

// Opens an address outside the app; yields whether the platform opened it.
using BetaAccessOpener = std::function<QCoro::Task<bool>(QUrl)>;

// The desktop's URL handler; tests override it.
extern const Provider<BetaAccessOpener> betaAccessOpenProvider;

// The address the screen opens: the denial's (already made safe when it was
// read), else the production web app.
[[nodiscard]] QString betaAccessTarget(const std::optional<BetaAccessDenial> &denial,
                                       const BetaAccessSites &sites = betaAccessSites());
// The same, following the recorded denial.
extern const Provider<QString> betaAccessTargetProvider;

// Parses `address` and hands it to `opener`; false when it does not parse, the
// opener refuses or anything fails on the way.
[[nodiscard]] QCoro::Task<bool> openBetaAccessTarget(BetaAccessOpener opener, QString address);

} // namespace korvo
