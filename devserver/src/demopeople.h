#pragma once
// The people of the demo site who can sign in: the shared demo account (a
// manager at both demo sites), a manager, an operator and a client admin of
// north-basin in the user pool, a super admin of the dev backend who signs
// in with a password and may view the app as others, an operator at
// south-works whose account has no beta access (every backend call of theirs
// answers the beta-access denial until a super admin turns it on), and a
// staff member of the maker who signs in through the browser (the staff
// e-mail domains go there).

#include "devfolder.h"

#include <QString>

#include <optional>

namespace korvo::dev {

class IdentityServer;

inline constexpr char northBasin[] = "north-basin";
inline constexpr char southWorks[] = "south-works";
// The maker's own demo plant: only its staff see it, and only there can they
// run the simulated faults (scenarioroutes.h).
inline constexpr char demoPlant[] = "demo";
inline constexpr char staffEmail[] = "staff@fernlo.example";
inline constexpr char staffSubject[] = "dev-staff";
// The user names of the password super admin and of the account without
// beta access.
inline constexpr char superAdminUsername[] = "vera";
inline constexpr char noBetaUsername[] = "bea";

// The subject of a demo person's account: the pool's accounts use their
// user name, the browser's staff member has one of its own.
[[nodiscard]] QString demoSubject(const QString &username);

// Call once the identity server has started.
void addDemoPeople(IdentityServer &identity, const DemoAccount &demo, const DemoAccount &manager,
                   const std::optional<DemoAccount> &operatorAccount = std::nullopt,
                   const std::optional<DemoAccount> &adminAccount = std::nullopt,
                   const std::optional<DemoAccount> &superAdminAccount = std::nullopt,
                   const std::optional<DemoAccount> &noBetaAccount = std::nullopt);

} // namespace korvo::dev
