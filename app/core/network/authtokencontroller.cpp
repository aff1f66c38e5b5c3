/*
 * Sorts token failures into unreachable and refused, which decides whether JwtInterceptor keeps
 * the session or signs it out, and supplies the controller used while nobody is signed in.
 */
#include "core/network/authtokencontroller.h"

#include "core/kernel/kernelerrors.h"
#include "core/network/httpfailure.h"

namespace korvo {
using namespace Qt::StringLiterals;

bool isUnreachableFailure(const std::exception_ptr &error)
{
    // Rethrowing a null exception_ptr is undefined, so "no error" is answered first.
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const AuthException &e) {
        return e.reason() == AuthFailureReason::unreachable;
    } catch (const NetworkException &) {
        return true;
    } catch (const TimeoutError &) {
        return true;
    } catch (const HttpFailure &e) {
        return e.kind() != HttpFailureKind::badResponse && e.kind() != HttpFailureKind::cancelled;
    } catch (...) {
        return false;
    }
}

QCoro::Task<QString> SignedOutTokenController::getIdToken()
{
    throw AuthException(u"Not authenticated"_s, AuthFailureReason::unauthenticated);
    // Never reached, but a co_return makes the function a coroutine: the exception is stored in
    // the task and surfaces when it is awaited, not at the call.
    co_return QString();
}

QCoro::Task<QString> SignedOutTokenController::forceRefresh()
{
    throw AuthException(u"Not authenticated"_s, AuthFailureReason::unauthenticated);
    co_return QString();
}

QCoro::Task<> SignedOutTokenController::forceLogout() { co_return; }

} // namespace korvo
