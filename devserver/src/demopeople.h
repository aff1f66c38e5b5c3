#pragma once
// The people of the demo site who can sign in: the shared demo account (a
// manager at both demo sites), a manager, an operator and a client admin of
// north-basin in
// the user pool, and a staff member of the maker who signs in through the
// browser (the staff e-mail domains go there).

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

// Call once the identity server has started.
void addDemoPeople(IdentityServer &identity, const DemoAccount &demo, const DemoAccount &manager,
                   const std::optional<DemoAccount> &operatorAccount = std::nullopt,
                   const std::optional<DemoAccount> &adminAccount = std::nullopt);

} // namespace korvo::dev
