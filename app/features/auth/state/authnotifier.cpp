#include "features/auth/state/authnotifier.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
// The state is made by the caller: GCC 12 miscompiles braced initialisers
// inside coroutines.
QCoro::Task<AuthState> settled(AuthState state)
{
    co_return state;
}
} // namespace

QCoro::Task<AuthState> AuthNotifier::build()
{
    return settled(Unauthenticated{false});
}

const AsyncNotifierProvider<AuthNotifier> authProvider(u"authProvider"_s);

} // namespace korvo
