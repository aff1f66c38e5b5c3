#include "features/notify/state/notifycopy.h"

using namespace Qt::StringLiterals;

namespace korvo {

const QList<TimingPreset> &timingPresets()
{
    static const QList<TimingPreset> presets{
        {u"One message, immediately."_s, u"As soon as an alarm starts"_s, {0}},
        {u"A second message if the alarm is still open."_s, u"Straight away, then again after 5 minutes"_s, {0, 5}},
        {u"Keeps nudging while the alarm is open."_s, u"Straight away, then 5 and 15 minutes"_s, {0, 5, 15}},
        {u"Nothing immediately \u2014 only if the alarm is still open."_s, u"After 5 minutes"_s, {5}},
        {u"It keeps its number and stops being used. You are not paged on it."_s, u"Never use this for alarms"_s, {}},
    };
    return presets;
}

std::optional<TimingPreset> presetFor(const QList<int> &minutes)
{
    for (const TimingPreset &preset : timingPresets()) {
        if (preset.minutes == minutes)
            return preset;
    }
    return std::nullopt;
}

QString minutesWord(int minutes)
{
    if (minutes < 1)
        return u"0 minutes"_s;
    const int h = minutes / 60;
    const int r = minutes % 60;
    QStringList parts;
    if (h > 0)
        parts.append(h == 1 ? u"1 hour"_s : u"%1 hours"_s.arg(h));
    if (r > 0)
        parts.append(r == 1 ? u"1 minute"_s : u"%1 minutes"_s.arg(r));
    return parts.join(u' ');
}

QString firesPhrase(const QList<int> &minutes)
{
    if (minutes.isEmpty())
        return u"Nothing is routed to it"_s;
    QStringList pieces;
    for (const int m : minutes)
        pieces.append(m == 0 ? u"straight away"_s : u"after "_s + minutesWord(m));
    return u"Alerts you "_s + pieces.join(u", then "_s);
}

QString joinAnd(const QStringList &texts)
{
    if (texts.size() <= 1)
        return texts.value(0);
    return texts.mid(0, texts.size() - 1).join(u", "_s) + u" and "_s + texts.last();
}

SitePushCopy sitePushCopy(const QString &site, std::optional<bool> pushEnabled, std::optional<int> receivingDevices)
{
    const QString pushed = u"Alarms at %1 are pushed to the Fernlo app."_s.arg(site);
    if (pushEnabled != true)
        return {std::nullopt, u"Turn on to have alarms at %1 pushed to the Fernlo app."_s.arg(site)};
    if (!receivingDevices)
        return {std::nullopt, pushed};
    if (*receivingDevices == 0)
        return {u"No device is receiving push yet. Turn on alert push notifications on the phone or tablet you "
                u"want alarms on."_s,
                pushed};
    if (*receivingDevices == 1)
        return {std::nullopt, u"Alarms at %1 go to the 1 device receiving push."_s.arg(site)};
    return {std::nullopt, u"Alarms at %1 go to the %2 devices receiving push."_s.arg(site, QString::number(*receivingDevices))};
}

} // namespace korvo
