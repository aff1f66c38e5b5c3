/*
 * Holds the fixed table of time windows and the lookups over it. A preset is found by key or by
 * the length of a window, and both searches return a copy from the same list. The choice of
 * control variant stands apart and depends on the window width alone.
 */
#include "features/shell/state/shellpresets.h"

#include "design_system/theme/korvoformfactor.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr qint64 secondMs = 1000;
// 64-bit because 30 days already make 2,592,000,000 ms, more than a 32-bit int holds.
constexpr qint64 dayMs = 86400 * secondMs;

ds::TimeRangePreset preset(const QString &key, const QString &label, qint64 durationMs)
{
    ds::TimeRangePreset p;
    p.key = key;
    p.label = label;
    p.shortLabel = key;
    p.durationMs = durationMs;
    return p;
}

} // namespace

const QList<ds::TimeRangePreset> &shellPresets()
{
    static const QList<ds::TimeRangePreset> presets{
        preset(u"1h"_s, u"Last 1 hour"_s, 3600 * secondMs),
        preset(u"6h"_s, u"Last 6 hours"_s, 21600 * secondMs),
        preset(u"24h"_s, u"Last 24 hours"_s, dayMs),
        preset(u"7d"_s, u"Last 7 days"_s, 7 * dayMs),
        preset(u"30d"_s, u"Last 30 days"_s, 30 * dayMs),
        preset(u"3mo"_s, u"Last 3 months"_s, 90 * dayMs),
        preset(u"6mo"_s, u"Last 6 months"_s, 180 * dayMs),
        preset(u"9mo"_s, u"Last 9 months"_s, 270 * dayMs),
        preset(u"1y"_s, u"Last 1 year"_s, 365 * dayMs),
    };
    return presets;
}

std::optional<QString> activePresetId(const QDateTime &from, const QDateTime &to)
{
    // Only the length counts, not where the window lies: 02:00 to 08:00 on one day gives
    // 21,600,000 ms and so "6h", while one millisecond more matches nothing.
    const qint64 length = to.toMSecsSinceEpoch() - from.toMSecsSinceEpoch();
    for (const ds::TimeRangePreset &p : shellPresets()) {
        if (p.durationMs == length)
            return p.key;
    }
    return std::nullopt;
}

std::optional<ds::TimeRangePreset> shellPreset(const QString &key)
{
    for (const ds::TimeRangePreset &p : shellPresets()) {
        if (p.key == key)
            return p;
    }
    return std::nullopt;
}

ds::TimeRangeControlVariant shellTimeRangeVariant(double windowWidth)
{
    const ds::KorvoFormFactor form = ds::formFactorFor(windowWidth);
    // The width test overrides the form factor, so a 700-pixel window is compact even if its form
    // factor is medium.
    if (windowWidth < 760 || form == ds::KorvoFormFactor::compact)
        return ds::TimeRangeControlVariant::compact;
    return form == ds::KorvoFormFactor::medium ? ds::TimeRangeControlVariant::medium
                                                : ds::TimeRangeControlVariant::expanded;
}

} // namespace korvo
