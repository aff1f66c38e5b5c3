#pragma once
// Serves a FakeSecurityBackend from a FakeHttpServer: every request under
// /me/security and /stepup goes to the fake, with its raw path, its headers
// and its JSON body.

#include "http/fakehttpserver.h"

#include <functional>

namespace korvo::testing {

class FakeSecurityBackend;

// `authorize`, when set, sees each request first; false answers 401
// {"detail": "not_authenticated"}. `backend` must outlive the server's routes.
void serveFakeSecurity(FakeHttpServer &server, FakeSecurityBackend &backend,
                       std::function<bool(const RecordedRequest &)> authorize = {});

} // namespace korvo::testing
