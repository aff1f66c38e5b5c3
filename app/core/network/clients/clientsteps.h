#pragma once
// The steps of the session clients that features make: the session's token
// source, view-as, beta access and the failure log. Declared here so the
// clients need no feature; start-up overrides each with the feature's own.
// None has a default: a client built without one fails loudly instead of
// sending requests without a token, as the wrong user or unrecorded.

#include "core/kernel/providers.h"
#include "core/network/interceptor.h"

#include <memory>

namespace korvo {

class AuthTokenController;

// The session as the token step sees it (the sign-in feature's session).
extern const Provider<std::shared_ptr<AuthTokenController>> authTokenControllerProvider;

// Names the viewed user on every request while viewing as someone (admin).
extern const Provider<std::shared_ptr<Interceptor>> actingAsStepProvider;

// Records beta-access denials (beta access).
extern const Provider<std::shared_ptr<Interceptor>> betaAccessStepProvider;

// Records failed requests for the next field report (field report).
extern const Provider<std::shared_ptr<Interceptor>> failureLogStepProvider;

} // namespace korvo
