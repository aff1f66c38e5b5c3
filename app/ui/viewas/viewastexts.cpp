#include "ui/viewas/viewastexts.h"

#include "core/network/appexception.h"

#include <typeinfo>

using namespace Qt::StringLiterals;

namespace korvo::viewastexts {

QString confirmTitle(const QString &displayName) { return u"View as "_s + displayName + u"?"_s; }

QString confirmText()
{
    return u"You'll see Korvo exactly as they do. Actions are off until you turn them on. This is recorded."_s;
}

QString reasonLabel() { return u"Reason (optional)"_s; }
QString cancel() { return u"Cancel"_s; }
QString startViewing() { return u"Start viewing"_s; }
QString startViewingSpoken(const QString &displayName) { return u"Start viewing as "_s + displayName; }

std::optional<QString> confirmedReason(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace korvo::viewastexts

namespace korvo {

QString viewAsErrorText(const std::exception_ptr &error)
{
    const QString fallback = u"Something went wrong. Please try again."_s;
    if (!error)
        return fallback;
    try {
        std::rethrow_exception(error);
    } catch (const AppException &failure) {
        // Matched by the failure's own class, not a base class.
        const std::type_info &type = typeid(failure);
        if (type == typeid(ApiException))
            return u"Couldn't start viewing as them. Try again."_s;
        if (type == typeid(ActingReadOnlyException))
            return failure.message();
        if (type == typeid(AuthException)) {
            switch (static_cast<const AuthException &>(failure).reason()) {
            case AuthFailureReason::actingReadOnly:
                return failure.message();
            case AuthFailureReason::unauthorized:
                return u"You do not have permission to do that."_s;
            default:
                return u"Your session expired. Sign in again."_s;
            }
        }
        if (type == typeid(ConflictException))
            return failure.message();
        if (type == typeid(NetworkException))
            return u"Check your connection and try again."_s;
        return fallback;
    } catch (...) {
        return fallback;
    }
}

} // namespace korvo
