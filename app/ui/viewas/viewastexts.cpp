/*
 * Holds the wording of the view-as start, cleans up the typed reason, and picks the sentence for a
 * failed start from the type of the exception.
 */
#include "ui/viewas/viewastexts.h"

#include "core/network/appexception.h"
#include "ui/people/teamerrors.h"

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
    // Matched by the failure's own class: a refused answer of the backend.
    try {
        // A null error throws nothing and falls through to the team sentence.
        if (error)
            std::rethrow_exception(error);
    } catch (const AppException &failure) {
        // typeid on the reference gives the thrown object's real class, so a class derived from
        // ApiException does not match and gets the team sentence. A plain catch of ApiException
        // would take those as well.
        if (typeid(failure) == typeid(ApiException))
            return u"Couldn't start viewing as them. Try again."_s;
    } catch (...) {
    }
    return teamErrorText(error);
}

} // namespace korvo
