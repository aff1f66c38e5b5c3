#pragma once
// The words of the notification settings: channel names, the reading of a
// contact method and of a site, the settings hub's status line, the switch
// lines, timing phrases and presets and the method count. Pure functions of
// the user's setup at a site; none fails.

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

struct NotifySelf;
struct NotifyMethod;

// One of the five fixed timings a method can be given.
struct TimingPreset {
    QString detail;
    QString label;
    QList<int> minutes;
    friend bool operator==(const TimingPreset &, const TimingPreset &) = default;
};

// What a method, a site or a site's status line reads as.
struct NotifyReading {
    bool attention = false;
    QString line;
    QString valueText;
    friend bool operator==(const NotifyReading &, const NotifyReading &) = default;
};

// The text-message switch row: whether it is on, its line, whether it shows.
struct SiteTextReading {
    bool on = false;
    QString line;
    bool shown = false;
    friend bool operator==(const SiteTextReading &, const SiteTextReading &) = default;
};

// The push switch row: a warning under it (or none) and its line.
struct SitePushCopy {
    std::optional<QString> warning;
    QString line;
    friend bool operator==(const SitePushCopy &, const SitePushCopy &) = default;
};

struct ChannelNoun {
    QString plural;
    QString singular;
    friend bool operator==(const ChannelNoun &, const ChannelNoun &) = default;
};

// The five presets, in their fixed order.
[[nodiscard]] const QList<TimingPreset> &timingPresets();

[[nodiscard]] QString channelLabel(const NotifySelf &self, const QString &channel);
[[nodiscard]] ChannelNoun channelNoun(const NotifySelf &self, const QString &channel);
[[nodiscard]] QString destinationFieldLabel(const NotifySelf &self, const QString &channel);
// The preset whose minutes equal `minutes` position by position, or none.
[[nodiscard]] std::optional<TimingPreset> presetFor(const QList<int> &minutes);
// "0 minutes", "1 hour", "2 hours 30 minutes"...
[[nodiscard]] QString minutesWord(int minutes);
// "Alerts you straight away, then after 5 minutes", or "Nothing is routed to it".
[[nodiscard]] QString firesPhrase(const QList<int> &minutes);
[[nodiscard]] NotifyReading methodReading(const NotifySelf &self, const NotifyMethod &method);
// The verdict for a site; `receivingDevices` is none while unknown.
[[nodiscard]] NotifyReading siteReading(const NotifySelf &self, const QString &site,
                                        std::optional<int> receivingDevices);
[[nodiscard]] NotifyReading siteStatusLine(const NotifySelf &self, std::optional<int> receivingDevices);
[[nodiscard]] SiteTextReading siteTextReading(const NotifySelf &self);
[[nodiscard]] SitePushCopy sitePushCopy(const QString &site, std::optional<bool> pushEnabled,
                                        std::optional<int> receivingDevices);
// "Unknown", "None yet" or "{n} set up".
[[nodiscard]] QString methodCountLabel(const NotifySelf &self);

} // namespace korvo
