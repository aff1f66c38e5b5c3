#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// The tallies of one dashboard section; the all-zero value stands for a row
// drawn outside a dashboard summary and for a section without readings.
struct SectionCounts {
    Q_GADGET
    QML_VALUE_TYPE(sectionCounts)
    Q_PROPERTY(int alarm MEMBER alarm)
    Q_PROPERTY(int warning MEMBER warning)
    Q_PROPERTY(int stale MEMBER stale)
    Q_PROPERTY(int noData MEMBER noData)
    Q_PROPERTY(int noLimits MEMBER noLimits)
    Q_PROPERTY(int readings MEMBER readings)
public:
    int alarm = 0;
    int warning = 0;
    int stale = 0;
    int noData = 0;
    int noLimits = 0;
    int readings = 0;

    // ", 2 alarms, 1 stale": the non-zero alarm, warning, stale and no-data
    // tallies for a spoken label; empty when all four are zero.
    [[nodiscard]] QString semanticsSuffix() const;

    friend SectionCounts operator+(const SectionCounts &a, const SectionCounts &b)
    {
        return {a.alarm + b.alarm,     a.warning + b.warning,   a.stale + b.stale,
                a.noData + b.noData,   a.noLimits + b.noLimits, a.readings + b.readings};
    }
    friend bool operator==(const SectionCounts &, const SectionCounts &) = default;
};

} // namespace korvo
