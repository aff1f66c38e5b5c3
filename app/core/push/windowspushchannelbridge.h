#pragma once
// The application's one client of the host's push bridge: the method channel
// "korvo/wns" and the event channel "korvo/wns/events". Channel errors and
// missing handlers come out of every operation unchanged.

#include "core/push/windowspushcapabilities.h"

#include <korvo/channel/channels.h>

#include <QCoroTask>
#include <QStringList>

namespace korvo {

class WindowsPushChannelBridge {
public:
    explicit WindowsPushChannelBridge(channel::BinaryMessenger &messenger);

    QCoro::Task<WindowsPushCapabilities> capabilities();
    QCoro::Task<QString> createChannel();
    QCoro::Task<QString> notificationSetting();
    QCoro::Task<> showToast(QString title, QString body, std::optional<QString> tag, std::optional<QString> launch);
    QCoro::Task<> removeByTag(QString tag);
    QCoro::Task<QStringList> activeTags();
    QCoro::Task<std::optional<QString>> initialActivation();

    [[nodiscard]] channel::EventChannel &events() { return m_events; }

private:
    channel::MethodChannel m_methods;
    channel::EventChannel m_events;
};

} // namespace korvo
