#include "core/push/windowspushchannelbridge.h"

#include "core/push/channelcall.h"

namespace korvo {

namespace {
std::string utf8(const QString &s) { return s.toStdString(); }

std::optional<QString> optionalText(const channel::Value &v, const char *what)
{
    if (v.isNull())
        return std::nullopt;
    if (const auto *s = v.get<std::string>())
        return QString::fromStdString(*s);
    throw ChannelFormatError(std::string(what) + ": answer is not text");
}
// Built outside the coroutines: GCC 12 miscompiles braced initialisers there.
channel::Value toastArguments(const QString &title, const QString &body, const std::optional<QString> &tag,
                              const std::optional<QString> &launch)
{
    channel::ValueMap args;
    args.emplace_back(channel::Value("title"), channel::Value(utf8(title)));
    args.emplace_back(channel::Value("body"), channel::Value(utf8(body)));
    if (tag)
        args.emplace_back(channel::Value("tag"), channel::Value(utf8(*tag)));
    if (launch)
        args.emplace_back(channel::Value("launch"), channel::Value(utf8(*launch)));
    return channel::Value(std::move(args));
}

channel::Value tagArgument(const QString &tag)
{
    channel::ValueMap args;
    args.emplace_back(channel::Value("tag"), channel::Value(utf8(tag)));
    return channel::Value(std::move(args));
}
} // namespace

WindowsPushChannelBridge::WindowsPushChannelBridge(channel::BinaryMessenger &messenger)
    : m_methods(messenger, "korvo/wns"), m_events(messenger, "korvo/wns/events")
{
}

QCoro::Task<WindowsPushCapabilities> WindowsPushChannelBridge::capabilities()
{
    const channel::Value answer = co_await ChannelCall(m_methods, "capabilities", {});
    co_return WindowsPushCapabilities::fromMap(answer);
}

QCoro::Task<QString> WindowsPushChannelBridge::createChannel()
{
    const auto uri = optionalText(co_await ChannelCall(m_methods, "createChannel", {}), "createChannel");
    if (!uri)
        throw ChannelFormatError("createChannel: no channel URI in the answer");
    co_return *uri;
}

QCoro::Task<QString> WindowsPushChannelBridge::notificationSetting()
{
    const auto setting = optionalText(co_await ChannelCall(m_methods, "notificationSetting", {}), "notificationSetting");
    co_return setting.value_or(QStringLiteral("unsupported"));
}

QCoro::Task<> WindowsPushChannelBridge::showToast(QString title, QString body, std::optional<QString> tag,
                                                  std::optional<QString> launch)
{
    co_await ChannelCall(m_methods, "showToast", toastArguments(title, body, tag, launch));
}

QCoro::Task<> WindowsPushChannelBridge::removeByTag(QString tag)
{
    co_await ChannelCall(m_methods, "removeByTag", tagArgument(tag));
}

QCoro::Task<QStringList> WindowsPushChannelBridge::activeTags()
{
    const channel::Value answer = co_await ChannelCall(m_methods, "activeTags", {});
    QStringList tags;
    if (answer.isNull())
        co_return tags;
    const auto *list = answer.get<channel::ValueList>();
    if (!list)
        throw ChannelFormatError("activeTags: answer is not a list");
    for (const channel::Value &item : *list) {
        const auto *s = item.get<std::string>();
        if (!s)
            throw ChannelFormatError("activeTags: a tag is not text");
        tags.append(QString::fromStdString(*s));
    }
    co_return tags;
}

QCoro::Task<std::optional<QString>> WindowsPushChannelBridge::initialActivation()
{
    co_return optionalText(co_await ChannelCall(m_methods, "initialActivation", {}), "initialActivation");
}

} // namespace korvo
