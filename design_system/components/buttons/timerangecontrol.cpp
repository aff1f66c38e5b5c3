/*
 * Turns a variant, a list of presets and a current key into what a time range control shows: which
 * pieces, which active preset and which texts. Free functions hold the rules, and the model stores
 * the inputs and calls them again on each read, so nothing derived is cached or can go stale. Each
 * setter returns early when its value is unchanged and otherwise emits the one shared changed
 * signal, which makes QML re-read every property that notifies through it.
 */
#include "design_system/components/buttons/timerangecontrol.h"

#include "design_system/components/buttons/korvofocusring.h"

#include <QJSValue>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo::ds {

TimeRangePieces timeRangePieces(TimeRangeControlVariant variant, bool hasRefresh)
{
    switch (variant) {
    case TimeRangeControlVariant::segments:
        // The order is menu, compactMenu, segments, refresh. This variant and compact ignore
        // hasRefresh, so a refreshable model still shows no refresh piece in them.
        return {false, false, true, false};
    case TimeRangeControlVariant::compact:
        return {true, true, false, false};
    case TimeRangeControlVariant::medium:
        return {true, false, false, hasRefresh};
    case TimeRangeControlVariant::expanded:
        return {true, false, true, hasRefresh};
    }
    return {};
}

std::optional<qsizetype> timeRangeActiveIndex(const QList<TimeRangePreset> &presets, const QString &currentKey)
{
    // A null key means no preset is chosen. It has to leave before the loop because QString
    // compares null equal to empty, so it would otherwise match a preset whose key is empty.
    if (currentKey.isNull())
        return std::nullopt;
    for (qsizetype i = 0; i < presets.size(); ++i) {
        // With duplicate keys the first preset wins.
        if (presets[i].key == currentKey)
            return i;
    }
    return std::nullopt;
}

QString timeRangeTriggerText(const std::optional<TimeRangePreset> &active, bool compact)
{
    if (compact)
        return active ? active->shortLabel : u"\u2026"_s;
    return active ? active->label : u"Custom range"_s;
}

QString timeRangeTriggerAccessibleName(const std::optional<TimeRangePreset> &active)
{
    return u"Time range: "_s + (active ? active->label : u"Custom range"_s);
}

QString timeRangeRefreshTooltip() { return u"Refresh"_s; }

std::optional<TimeRangePreset> timeRangePresetFrom(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<TimeRangePreset>())
        return value.value<TimeRangePreset>();
    // An object literal from QML can arrive wrapped in a QJSValue, which is unwrapped first so
    // that both forms meet the same map check.
    QVariant plain = value;
    if (plain.metaType() == QMetaType::fromType<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    if (plain.metaType() != QMetaType::fromType<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = plain.toMap();
    TimeRangePreset preset;
    // Missing entries don't reject the map: an absent text becomes an empty string and an absent
    // duration 0.
    preset.key = map.value(u"key"_s).toString();
    preset.label = map.value(u"label"_s).toString();
    preset.shortLabel = map.value(u"shortLabel"_s).toString();
    preset.durationMs = map.value(u"durationMs"_s).toLongLong();
    return preset;
}

TimeRangeControlModel::TimeRangeControlModel(QObject *parent)
    : QObject(parent)
{
}

TimeRangeControlVariantQml::Value TimeRangeControlModel::variant() const
{
    // The cast is exact because each QML enumerator is defined from the value of its C++
    // counterpart.
    return static_cast<TimeRangeControlVariantQml::Value>(m_variant);
}

void TimeRangeControlModel::setVariant(TimeRangeControlVariantQml::Value variant)
{
    const auto v = static_cast<TimeRangeControlVariant>(variant);
    if (m_variant == v)
        return;
    m_variant = v;
    Q_EMIT changed();
}

void TimeRangeControlModel::setCurrentKey(const QString &key)
{
    // The equality alone would treat null and empty as the same key, yet timeRangeActiveIndex
    // tells them apart, so a switch between them must also count as a change.
    if (m_currentKey == key && m_currentKey.isNull() == key.isNull())
        return;
    m_currentKey = key;
    Q_EMIT changed();
}

QVariantList TimeRangeControlModel::presets() const
{
    QVariantList list;
    for (const TimeRangePreset &preset : m_presets)
        list.append(QVariant::fromValue(preset));
    return list;
}

void TimeRangeControlModel::setPresets(const QVariantList &presets)
{
    QList<TimeRangePreset> list;
    for (const QVariant &value : presets) {
        // Unreadable entries are dropped, so indexes count the kept presets: if the second of
        // three is unreadable, the third gets index 1.
        if (auto preset = timeRangePresetFrom(value))
            list.append(*preset);
    }
    if (list == m_presets)
        return;
    m_presets = list;
    Q_EMIT changed();
}

void TimeRangeControlModel::setRefreshable(bool on)
{
    if (m_refreshable == on)
        return;
    m_refreshable = on;
    Q_EMIT changed();
}

std::optional<TimeRangePreset> TimeRangeControlModel::active() const
{
    if (auto index = timeRangeActiveIndex(m_presets, m_currentKey))
        return m_presets[*index];
    return std::nullopt;
}

int TimeRangeControlModel::activeIndex() const
{
    auto index = timeRangeActiveIndex(m_presets, m_currentKey);
    // QML gets -1 where the lookup finds no preset.
    return index ? static_cast<int>(*index) : -1;
}

QString TimeRangeControlModel::activeKey() const
{
    auto preset = active();
    return preset ? preset->key : QString();
}

TimeRangePieces TimeRangeControlModel::pieces() const { return timeRangePieces(m_variant, m_refreshable); }

QString TimeRangeControlModel::triggerText() const { return timeRangeTriggerText(active(), compactMenu()); }

QString TimeRangeControlModel::triggerAccessibleName() const { return timeRangeTriggerAccessibleName(active()); }

QVariant TimeRangeControlModel::presetAt(int index) const
{
    if (index < 0 || index >= m_presets.size())
        return {};
    return QVariant::fromValue(m_presets[index]);
}

} // namespace korvo::ds

namespace korvo::ds {

QString TimeRangeControlModel::menuStateText(bool open) const
{
    return expandedStateText(open);
}

QFont TimeRangeControlModel::segmentFont(const QFont &meta, bool active) const
{
    // Works on a copy, so an inactive segment keeps the weight that meta came with.
    QFont font = meta;
    if (active)
        font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace korvo::ds

#include "moc_timerangecontrol.cpp"
