/*
 * Defines the four providers through which features plug into the session clients, each with a
 * message naming who must supply the value. sessionParts() in httpclientproviders.cpp watches all
 * four, so the overrides must be in place before the first backend or site client is built. The
 * bare replay client needs none of them.
 */
#include "core/network/clients/clientsteps.h"

#include "core/network/authtokencontroller.h"

using namespace Qt::StringLiterals;

namespace korvo {

// Unlike the other three this is not a step of the chain but the session object that
// JwtInterceptor calls for its tokens.
const Provider<std::shared_ptr<AuthTokenController>> authTokenControllerProvider =
    unimplementedProvider<std::shared_ptr<AuthTokenController>>(
        u"authTokenControllerProvider"_s,
        u"authTokenControllerProvider must be overridden with the session's token source (the sign-in feature's "
        u"at start-up, or a fake in tests)."_s);

const Provider<std::shared_ptr<Interceptor>> actingAsStepProvider = unimplementedProvider<std::shared_ptr<Interceptor>>(
    u"actingAsStepProvider"_s,
    u"actingAsStepProvider must be overridden with the view-as step (the admin feature's at start-up)."_s);

const Provider<std::shared_ptr<Interceptor>> betaAccessStepProvider =
    unimplementedProvider<std::shared_ptr<Interceptor>>(
        u"betaAccessStepProvider"_s,
        u"betaAccessStepProvider must be overridden with the beta-access step (the beta-access feature's at "
        u"start-up)."_s);

const Provider<std::shared_ptr<Interceptor>> failureLogStepProvider =
    unimplementedProvider<std::shared_ptr<Interceptor>>(
        u"failureLogStepProvider"_s,
        u"failureLogStepProvider must be overridden with the failure-log step (the field report's at start-up)."_s);

} // namespace korvo
