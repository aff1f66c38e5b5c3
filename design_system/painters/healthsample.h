#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <span>

namespace korvo::ds {

namespace HealthSampleLevelNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(HealthSampleLevel)

// The plant's health at one moment. The trace ranks alarm above warning
// above healthy and unknown.
enum class HealthSampleLevel { healthy, warning, alarm, unknown };
Q_ENUM_NS(HealthSampleLevel)
} // namespace HealthSampleLevelNs

using HealthSampleLevel = HealthSampleLevelNs::HealthSampleLevel;

// 2 for alarm, 1 for warning, 0 for healthy and unknown.
[[nodiscard]] int healthRank(HealthSampleLevel level);

struct HealthSample
{
    QDateTime time;
    HealthSampleLevel level = HealthSampleLevel::unknown;

    friend bool operator==(const HealthSample &, const HealthSample &) = default;
};

// A list of health samples, oldest first, shared without copying. Two series
// are equal only when they are the same list object, so a caller that keeps
// its list while nothing changed causes no repaint.
class HealthSampleSeries
{
    Q_GADGET
    QML_VALUE_TYPE(healthSampleSeries)
    Q_PROPERTY(int count READ count CONSTANT)

public:
    HealthSampleSeries() = default;
    explicit HealthSampleSeries(QList<HealthSample> samples)
        : m_samples(std::make_shared<const QList<HealthSample>>(std::move(samples)))
    {
    }

    [[nodiscard]] std::span<const HealthSample> samples() const
    {
        return m_samples ? std::span<const HealthSample>(m_samples->constData(), m_samples->size())
                         : std::span<const HealthSample>();
    }
    [[nodiscard]] int count() const { return m_samples ? int(m_samples->size()) : 0; }

    friend bool operator==(const HealthSampleSeries &a, const HealthSampleSeries &b)
    {
        return a.m_samples == b.m_samples;
    }

private:
    std::shared_ptr<const QList<HealthSample>> m_samples;
};

} // namespace korvo::ds
