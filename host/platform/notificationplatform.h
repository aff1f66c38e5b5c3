#pragma once
// The notification centre that NotificationModule drives. Failures are thrown
// as PlatformError (or any exception for a failure without a code).

#include "platform/platformerror.h"
#include "platform/pushplatform.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace korvo::host {

class NotificationPlatform {
public:
    // The user's notification setting, numbered as the host reports it.
    enum Setting : std::int32_t {
        Enabled = 0,
        DisabledForApplication = 1,
        DisabledForUser = 2,
        DisabledByGroupPolicy = 3,
        DisabledByManifest = 4,
        Unsupported = 5,
    };

    using ResultsReader = std::function<QStringList()>; // may throw

    virtual ~NotificationPlatform() = default;
    // Receives the launch argument of a clicked notification, on any thread.
    virtual void SetInvokedHandler(std::function<void(const QString &argument)> handler) = 0;
    virtual void Register() = 0;
    virtual void Unregister() = 0;
    // Shows a notification built from the toast XML; an empty tag sets none.
    virtual void Show(const QString &payloadXml, const QString &tag) = 0;
    // Throws when the removal cannot start; `completed` later gets its final status.
    virtual void RemoveByTagAsync(const QString &tag, std::function<void(AsyncStatus)> completed) = 0;
    // Throws when the listing cannot start; `completed` later gets the final
    // status and a reader of the shown notifications' tags (empty tags included).
    virtual void GetAllAsync(std::function<void(AsyncStatus, ResultsReader)> completed) = 0;
    [[nodiscard]] virtual std::int32_t ReadSetting() = 0;
};

} // namespace korvo::host
