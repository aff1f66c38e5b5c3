#pragma once
// The steps that features add to the shared HTTP clients (view-as, beta
// access, failure log), as start-up installs them, for tests that build those
// clients. The token source is each test's own (FakeAuthTokenController, or
// the session's through sessionOverrides()).

#include "core/kernel/providers.h"

#include <vector>

namespace korvo::testing {

[[nodiscard]] std::vector<Override> featureClientSteps();

} // namespace korvo::testing
