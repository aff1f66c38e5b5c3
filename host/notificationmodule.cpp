/*
 * Sits between the host and a NotificationPlatform, turning plain text into toast XML and platform
 * exceptions into log lines or HRESULT values. Show cleans the title and body with ToastText,
 * builds the payload with BuildToastXml and hands it to the platform. Clicks come back through the
 * handler that Register installs, which passes the argument to DeliverActivation. Removing and
 * listing finish in callbacks that may run after the call has returned, so those callbacks own
 * what they use.
 */
#include "notificationmodule.h"

#include "eventchannel.h"
#include "hosttext.h"
#include "pushlog.h"

#include <atomic>

namespace korvo::host {

using namespace Qt::StringLiterals;

namespace {
std::string ErrorText(const PlatformError &e) { return FormatHresult(e.code()) + ": " + e.what(); }
} // namespace

QString EscapeXml(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // One pass over the input keeps the ampersands of inserted entities from being escaped again:
    // a&b< becomes a&amp;b&lt;.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += u"&quot;"; break;
        case u'&': out += u"&amp;"; break;
        case u'\'': out += u"&apos;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

QString ToastText(const QString &text)
{
    QString out = text;
    // Works on UTF-16 units and replaces one unit by one, so the length never changes. A high
    // surrogate followed by the letter a becomes U+FFFD, and the a is then checked by itself on
    // the next round.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        const bool control = (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F);
        bool broken = c == 0xFFFE || c == 0xFFFF;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < out.size() && QChar::isLowSurrogate(out.at(i + 1).unicode())) {
                ++i; // a whole pair
                continue;
            }
            broken = true;
        } else if (QChar::isLowSurrogate(c)) {
            broken = true;
        }
        if (control || broken)
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

// Title and body should have been through ToastText already: escaping handles markup characters
// but leaves in the control characters that XML forbids. An empty launch omits the attribute
// altogether.
QString BuildToastXml(const QString &title, const QString &body, const QString &launch)
{
    QString xml = u"<toast"_s;
    if (!launch.isEmpty())
        xml += u" launch=\""_s + EscapeXml(launch) + u'"';
    xml += u"><visual><binding template=\"ToastGeneric\"><text>"_s;
    xml += EscapeXml(title);
    xml += u"</text><text>"_s;
    xml += EscapeXml(body);
    xml += u"</text></binding></visual></toast>"_s;
    return xml;
}

const char *NotificationSettingName(std::int32_t value)
{
    switch (value) {
    case NotificationPlatform::Enabled: return "enabled";
    case NotificationPlatform::DisabledForApplication: return "disabledForApplication";
    case NotificationPlatform::DisabledForUser: return "disabledForUser";
    case NotificationPlatform::DisabledByGroupPolicy: return "disabledByGroupPolicy";
    case NotificationPlatform::DisabledByManifest: return "disabledByManifest";
    default: return "unsupported";
    }
}

NotificationModule::NotificationModule(NotificationPlatform &platform) : m_platform(platform) {}

void NotificationModule::Register()
{
    try {
        // The handler is set before registering so that a click arriving right after registration
        // finds it. It needs a try of its own because it runs later, when the outer one no longer
        // covers it.
        m_platform.SetInvokedHandler([](const QString &argument) {
            try {
                DeliverActivation(argument);
            } catch (const PlatformError &e) {
                PushLog(Error, "NotificationInvoked handler failed " + FormatHresult(e.code()));
            }
        });
        m_platform.Register();
        m_registered = true;
        PushLog(Info, "AppNotificationManager.Register() OK");
    } catch (const PlatformError &e) {
        PushLog(Error, "AppNotificationManager.Register() FAILED " + ErrorText(e));
    } catch (...) {
        PushLog(Error, "AppNotificationManager.Register() FAILED (unknown exception)");
    }
}

void NotificationModule::Unregister()
{
    if (!m_registered)
        return;
    // Cleared before the platform call, so a failure is logged once and a second Unregister does
    // nothing.
    m_registered = false;
    try {
        m_platform.Unregister();
        PushLog(Info, "AppNotificationManager.Unregister() OK");
    } catch (const PlatformError &e) {
        PushLog(Warn, "AppNotificationManager.Unregister() failed " + FormatHresult(e.code()));
    } catch (...) {
        PushLog(Warn, "AppNotificationManager.Unregister() threw");
    }
}

std::optional<NotificationModule::ShowError> NotificationModule::Show(const QString &title, const QString &body,
                                                                      const QString &tag, const QString &launch)
{
    try {
        m_platform.Show(BuildToastXml(ToastText(title), ToastText(body), launch), tag);
        PushLog(Info, "toast shown tag=" + WideToUtf8(tag));
        return std::nullopt;
    } catch (const PlatformError &e) {
        PushLog(Error, "Show() FAILED " + ErrorText(e));
        return ShowError{e.code(), e.what()};
    } catch (...) {
        return ShowError{kEFail, "AppNotificationManager.Show threw"};
    }
}

void NotificationModule::RemoveByTag(const QString &tag)
{
    // Converted up front and captured by value, because the completion handler can outlive the
    // caller's tag.
    const std::string tagText = WideToUtf8(tag);
    try {
        m_platform.RemoveByTagAsync(tag, [tagText](AsyncStatus status) {
            if (status == AsyncStatus::Completed)
                PushLog(Info, "removed toast tag=" + tagText);
            else
                PushLog(Warn, "RemoveByTagAsync tag=" + tagText + " ended with status " +
                                  std::to_string(static_cast<std::int32_t>(status)));
        });
    } catch (const PlatformError &e) {
        PushLog(Warn, "RemoveByTagAsync failed " + ErrorText(e));
    } catch (...) {
        PushLog(Warn, "RemoveByTagAsync threw");
    }
}

void NotificationModule::ActiveTags(TagsCallback callback)
{
    // The platform's thread and this one may both try to answer (a start
    // that throws after taking the handler); the first one wins.
    struct Once {
        std::atomic<bool> done{false};
        TagsCallback callback;
    };
    auto once = std::make_shared<Once>();
    once->callback = std::move(callback);
    auto answer = [once](QStringList tags, std::optional<HResult> hr) {
        // The atomic exchange lets exactly one caller through, even when two threads answer at the
        // same moment.
        if (once->done.exchange(true))
            return;
        // Moved out of the shared state so that whatever the callback captured is released after
        // the call, even if the platform still holds a copy of the handler.
        auto cb = std::move(once->callback);
        cb(std::move(tags), hr);
    };
    try {
        m_platform.GetAllAsync([answer](AsyncStatus status, const NotificationPlatform::ResultsReader &results) {
            if (status != AsyncStatus::Completed) {
                answer({}, kEAbort);
                return;
            }
            try {
                QStringList tags;
                // Reading the results can throw, so it happens inside the try. Toasts shown
                // without a tag are left out of the list. Should the callback itself throw, the
                // catch below answers again, and the done flag drops that second answer.
                for (const QString &tag : results()) {
                    if (!tag.isEmpty())
                        tags.append(tag);
                }
                answer(std::move(tags), std::nullopt);
            } catch (const PlatformError &e) {
                answer({}, e.code());
            } catch (...) {
                answer({}, kEFail);
            }
        });
    } catch (const PlatformError &e) {
        answer({}, e.code());
    } catch (...) {
        answer({}, kEFail);
    }
}

NotificationModule::SettingRead NotificationModule::ReadSetting()
{
    try {
        return {NotificationSettingName(m_platform.ReadSetting()), std::nullopt};
    } catch (const PlatformError &e) {
        // An empty setting together with a code marks the failure; a successful read has a name
        // and no code.
        return {{}, e.code()};
    } catch (...) {
        return {{}, kEFail};
    }
}

} // namespace korvo::host
