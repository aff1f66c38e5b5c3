/*
 * Turns a failed team write into one sentence, and stops such writes in the demo session before
 * they start. A caller asks refuseTeamWriteOnDemo first and passes whatever its action threw to
 * teamErrorText.
 */
#include "ui/people/teamerrors.h"

#include "core/kernel/container.h"
#include "core/network/appexception.h"
#include "domain/session/demosession.h"
#include "ui/modal/snackbar.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString teamErrorText(std::exception_ptr error)
{
    const QString general = u"Something went wrong. Please try again."_s;
    // Rethrowing a null exception_ptr is undefined behaviour, so it is answered before the try.
    if (!error)
        return general;
    // Every class below is final, so a handler matches its own class only.
    try {
        // An exception_ptr does not reveal its type; throwing it again lets the handlers pick by
        // class.
        std::rethrow_exception(error);
    } catch (const ActingReadOnlyException &e) {
        return e.message();
    } catch (const AuthException &e) {
        switch (e.reason()) {
        case AuthFailureReason::actingReadOnly: return e.message();
        case AuthFailureReason::unauthorized: return u"You do not have permission to do that."_s;
        // Every remaining reason, including one added later, is worded as an expired session.
        default: return u"Your session expired. Sign in again."_s;
        }
    } catch (const ConflictException &e) {
        return e.message();
    } catch (const NetworkException &) {
        return u"Check your connection and try again."_s;
    } catch (...) {
        return general;
    }
}

QString teamDemoRefusalText()
{
    return u"This is a shared demo account, so its team and on-call setup can't be changed. Everything you can see works the same for your own plant."_s;
}

bool refuseTeamWriteOnDemo(QQuickItem *context, ProviderContainer &container)
{
    if (!container.read(demoSessionProvider))
        return false;
    modal::showSnackBar(context, teamDemoRefusalText());
    return true;
}

} // namespace korvo
