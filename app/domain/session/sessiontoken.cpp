/*
 * Gives the rest of the app the session's token, subject and e-mail through three providers that
 * have no value until overridden at start-up. The signed-in flag is derived from the token, so it
 * follows the token and needs no override.
 */
#include "domain/session/sessiontoken.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<std::optional<QString>> sessionIdTokenProvider = unimplementedProvider<std::optional<QString>>(
    u"sessionIdTokenProvider"_s,
    u"sessionIdTokenProvider must be overridden with the session's token (the sign-in feature's at start-up)."_s);

const Provider<std::optional<QString>> sessionSubjectProvider = unimplementedProvider<std::optional<QString>>(
    u"sessionSubjectProvider"_s,
    u"sessionSubjectProvider must be overridden with the session's subject (the sign-in feature's at start-up)."_s);

const Provider<std::optional<QString>> sessionEmailProvider = unimplementedProvider<std::optional<QString>>(
    u"sessionEmailProvider"_s,
    u"sessionEmailProvider must be overridden with the session's e-mail (the sign-in feature's at start-up)."_s);

const Provider<bool> authIsSignedInProvider(u"authIsSignedInProvider"_s, [](Ref &ref) {
    // Only the token's presence counts; its content is not looked at.
    return ref.watch(sessionIdTokenProvider).has_value();
});

} // namespace korvo
