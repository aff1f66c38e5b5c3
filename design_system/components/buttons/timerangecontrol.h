#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

// One choosable time window, e.g. {"24h", "Last 24 hours", "24h", 24 h}.
struct TimeRangePreset
{
    Q_GADGET
    QML_VALUE_TYPE(timeRangePreset)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString shortLabel MEMBER shortLabel CONSTANT)
    Q_PROPERTY(qint64 durationMs MEMBER durationMs CONSTANT)

public:
    QString key;
    QString label;      // menu and wide trigger
    QString shortLabel; // compact trigger and segments
    qint64 durationMs = 0;

    friend bool operator==(const TimeRangePreset &, const TimeRangePreset &) = default;
};

enum class TimeRangeControlVariant { compact, medium, expanded, segments };

// QML-facing copy of TimeRangeControlVariant with upper-case keys:
// TimeRangeControlVariant.Compact, .Medium, .Expanded, .Segments.
namespace TimeRangeControlVariantQml {
Q_NAMESPACE
QML_NAMED_ELEMENT(TimeRangeControlVariant)
enum Value {
    Compact = static_cast<int>(TimeRangeControlVariant::compact),
    Medium = static_cast<int>(TimeRangeControlVariant::medium),
    Expanded = static_cast<int>(TimeRangeControlVariant::expanded),
    Segments = static_cast<int>(TimeRangeControlVariant::segments),
};
Q_ENUM_NS(Value)
} // namespace TimeRangeControlVariantQml

// Which pieces a variant shows, left to right.
struct TimeRangePieces
{
    bool menu = false;
    bool compactMenu = false;
    bool segments = false;
    bool refresh = false;
};

[[nodiscard]] TimeRangePieces timeRangePieces(TimeRangeControlVariant variant, bool hasRefresh);
// Index of the first preset whose key is `currentKey`; none for a custom window.
[[nodiscard]] std::optional<qsizetype> timeRangeActiveIndex(const QList<TimeRangePreset> &presets,
                                                            const QString &currentKey);
// The trigger's text: the short label or "…" when compact, else the label
// or "Custom range".
[[nodiscard]] QString timeRangeTriggerText(const std::optional<TimeRangePreset> &active, bool compact);
// "Time range: " and the active label, or "Custom range".
[[nodiscard]] QString timeRangeTriggerAccessibleName(const std::optional<TimeRangePreset> &active);
[[nodiscard]] QString timeRangeRefreshTooltip();

// A preset from QML: a TimeRangePreset value, or an object with key, label,
// shortLabel and durationMs.
[[nodiscard]] std::optional<TimeRangePreset> timeRangePresetFrom(const QVariant &value);

// The deciding half of TimeRangeControl.qml: which pieces show, which preset
// is active and the trigger's texts. The control keeps no time state; the
// caller passes the presets and the current key.
class TimeRangeControlModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::TimeRangeControlVariantQml::Value variant READ variant WRITE setVariant NOTIFY changed)
    Q_PROPERTY(QString currentKey READ currentKey WRITE setCurrentKey NOTIFY changed)
    Q_PROPERTY(QVariantList presets READ presets WRITE setPresets NOTIFY changed)
    // The presets as read, for the menu and the segments.
    Q_PROPERTY(QList<korvo::ds::TimeRangePreset> presetList READ presetList NOTIFY changed)
    Q_PROPERTY(bool refreshable READ refreshable WRITE setRefreshable NOTIFY changed)
    Q_PROPERTY(int activeIndex READ activeIndex NOTIFY changed)
    Q_PROPERTY(QString activeKey READ activeKey NOTIFY changed)
    Q_PROPERTY(bool showsMenu READ showsMenu NOTIFY changed)
    Q_PROPERTY(bool compactMenu READ compactMenu NOTIFY changed)
    Q_PROPERTY(bool showsSegments READ showsSegments NOTIFY changed)
    Q_PROPERTY(bool showsRefresh READ showsRefresh NOTIFY changed)
    Q_PROPERTY(QString triggerText READ triggerText NOTIFY changed)
    Q_PROPERTY(QString triggerAccessibleName READ triggerAccessibleName NOTIFY changed)
    Q_PROPERTY(QString refreshTooltip READ refreshTooltip CONSTANT)

public:
    explicit TimeRangeControlModel(QObject *parent = nullptr);

    [[nodiscard]] TimeRangeControlVariantQml::Value variant() const;
    void setVariant(TimeRangeControlVariantQml::Value variant);
    [[nodiscard]] QString currentKey() const { return m_currentKey; }
    void setCurrentKey(const QString &key);
    [[nodiscard]] QVariantList presets() const;
    void setPresets(const QVariantList &presets);
    [[nodiscard]] QList<TimeRangePreset> presetList() const { return m_presets; }
    [[nodiscard]] bool refreshable() const { return m_refreshable; }
    void setRefreshable(bool on);

    [[nodiscard]] int activeIndex() const;
    [[nodiscard]] QString activeKey() const;
    [[nodiscard]] bool showsMenu() const { return pieces().menu; }
    [[nodiscard]] bool compactMenu() const { return pieces().compactMenu; }
    [[nodiscard]] bool showsSegments() const { return pieces().segments; }
    [[nodiscard]] bool showsRefresh() const { return pieces().refresh; }
    [[nodiscard]] QString triggerText() const;
    [[nodiscard]] QString triggerAccessibleName() const;
    [[nodiscard]] QString refreshTooltip() const { return timeRangeRefreshTooltip(); }

    // The preset at `index` as a QML value; an invalid variant out of range.
    [[nodiscard]] Q_INVOKABLE QVariant presetAt(int index) const;
    // The trigger's open state for assistive technology (see expandedStateText).
    [[nodiscard]] Q_INVOKABLE QString menuStateText(bool open) const;
    // A segment's label font: the meta style, semibold when active.
    [[nodiscard]] Q_INVOKABLE QFont segmentFont(const QFont &meta, bool active) const;

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] TimeRangePieces pieces() const;
    [[nodiscard]] std::optional<TimeRangePreset> active() const;

    TimeRangeControlVariant m_variant = TimeRangeControlVariant::medium;
    QString m_currentKey;
    QList<TimeRangePreset> m_presets;
    bool m_refreshable = false;
};

} // namespace korvo::ds
