/*
 * Answers whether a session variant holds the signed-in state and gives access to it without
 * copying.
 */
#include "domain/entities/authstate.h"

namespace korvo {

bool isAuthenticated(const AuthState &state)
{
    return std::holds_alternative<Authenticated>(state);
}

const Authenticated *asAuthenticated(const AuthState &state)
{
    // Points into `state`, so it must not outlive it or a change of its alternative.
    return std::get_if<Authenticated>(&state);
}

const Authenticated *asAuthenticated(const AuthState *state)
{
    return state ? std::get_if<Authenticated>(state) : nullptr;
}

} // namespace korvo
