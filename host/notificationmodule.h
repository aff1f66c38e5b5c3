#pragma once
// The host's side of app notifications (toasts): registration with the click
// handler, showing, removing by tag, listing the shown tags and reading the
// user's setting. Failures never leave as exceptions: they become log lines
// or HRESULT answers that the method channel turns into error answers.

#include "platform/notificationplatform.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

namespace korvo::host {

[[nodiscard]] QString EscapeXml(const QString &text);
// A title or body as a toast shows it: each control character (C0 but tab,
// line feed and carriage return; DEL and C1), each noncharacter U+FFFE and
// U+FFFF and each unpaired surrogate becomes U+FFFD, so that the payload stays
// well-formed XML.
[[nodiscard]] QString ToastText(const QString &text);
[[nodiscard]] QString BuildToastXml(const QString &title, const QString &body, const QString &launch);
// The answer of "notificationSetting" for a platform setting value.
[[nodiscard]] const char *NotificationSettingName(std::int32_t value);

class NotificationModule {
public:
    struct ShowError {
        HResult hr;
        std::string message;
    };
    struct SettingRead {
        std::string setting; // empty on failure
        std::optional<HResult> hr;
    };
    using TagsCallback = std::function<void(QStringList tags, std::optional<HResult> hr)>;

    explicit NotificationModule(NotificationPlatform &platform);

    void Register();
    void Unregister();
    [[nodiscard]] std::optional<ShowError> Show(const QString &title, const QString &body, const QString &tag,
                                                const QString &launch);
    // tag must not be empty; the removal ends later and only logs.
    void RemoveByTag(const QString &tag);
    // The callback is called exactly once: before return when the listing
    // cannot start, else later on the platform's thread.
    void ActiveTags(TagsCallback callback);
    [[nodiscard]] SettingRead ReadSetting();

    [[nodiscard]] bool registered() const { return m_registered; }

private:
    NotificationPlatform &m_platform;
    bool m_registered = false;
};

} // namespace korvo::host
