/*
 * Refuses writes while someone is viewed without allowed actions. Both requireActionsAllowed
 * overloads read the current session, pass it to actingReadOnlyRefusal and raise what it returns;
 * with no refusal they simply return, so the call must come before the write.
 */
#include "domain/session/actinggate.h"

#include "core/kernel/container.h"
#include "core/kernel/ref.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString actingReadOnlyMessage(const QString &name)
{
    return u"You're viewing as "_s + name
        + u" \u2014 actions are off while viewing as someone. Turn them on in Settings \u203a Admin tools."_s;
}

std::optional<ActingReadOnlyException> actingReadOnlyRefusal(const std::optional<ActingAs> &session)
{
    // With no session the user acts as themself and is not refused.
    if (!session || session->allowActions)
        return std::nullopt;
    return ActingReadOnlyException(actingReadOnlyMessage(session->displayName()));
}

void requireActionsAllowed(const Ref &ref)
{
    if (const auto refusal = actingReadOnlyRefusal(ref.read(actingAsProvider)))
        refusal->raise();
}

void requireActionsAllowed(ProviderContainer &container)
{
    if (const auto refusal = actingReadOnlyRefusal(container.read(actingAsProvider)))
        refusal->raise();
}

} // namespace korvo
