/*
 * Keeps the latest alarm conditions and overview snapshot and derives the cluster's look from
 * both. Two watches opened on attachment feed recompute, as does a change of colors, and changed
 * is emitted when the look differs.
 */
#include "features/overview/ui/statclustermodel.h"

using namespace Qt::StringLiterals;

namespace korvo {

StatClusterModel::StatClusterModel(QObject *parent)
    : ViewModel(parent)
{
    // Gives the properties a valid look before attachment, from empty conditions and no snapshot.
    m_look = statClusterOf(m_conditions, nullptr, m_colors);
}

void StatClusterModel::setColors(const ds::FernloColors &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    Q_EMIT colorsChanged();
    recompute();
}

QList<StatRegisterLine> StatClusterModel::criticalRegister() const
{
    QList<StatRegisterLine> lines;
    // Copies the lines into a type registered with QML, keeping their order.
    for (const ClusterStatLine &line : m_look.critical.registerLines) {
        StatRegisterLine item;
        item.text = line.text;
        item.color = line.color;
        lines.append(item);
    }
    return lines;
}

void StatClusterModel::attached()
{
    listenHeld(
        alarmConditionsProvider,
        [this](const AlarmConditions &conditions) {
            m_conditions = conditions;
            recompute();
        },
        true);
    listenHeld(
        overviewSnapshotProvider,
        [this](const std::optional<OverviewSnapshot> &snapshot) {
            m_snapshot = snapshot;
            recompute();
        },
        true);
}

void StatClusterModel::recompute()
{
    // A missing snapshot is passed as null, so the figures can be worked out before it arrives.
    StatClusterLook look = statClusterOf(m_conditions, m_snapshot ? &*m_snapshot : nullptr, m_colors);
    if (look == m_look)
        return;
    m_look = std::move(look);
    Q_EMIT changed();
}

} // namespace korvo

#include "moc_statclustermodel.cpp"
