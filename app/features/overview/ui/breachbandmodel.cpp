/*
 * Rebuilds the breach band whenever one of its three providers changes, the disclosure is flipped
 * or a leaving entry ends. Each of these runs update(), which has m_state build a view from the
 * current inputs; publish() stores it and signals, and the getters read from that stored view. The
 * form factor affects layout only and needs no rebuild.
 */
#include "features/overview/ui/breachbandmodel.h"

#include "dashboard_state/overview/alarmconditions.h"
#include "dashboard_state/overview/overviewsnapshot.h"
#include "data/alerts/activealertsprovider.h"
#include "design_system/theme/korvoformfactor.h"
#include "features/overview/ui/breachinspectormodel.h"

namespace korvo {

// Flattens the optional fields for QML: no limit text becomes an empty string, no limit value
// keeps the NaN default, and no breach index becomes -1, since 0 is a valid index.
BreachBandItem BreachBandItem::of(const BreachBandEntry &entry)
{
    BreachBandItem item;
    item.key = entry.key;
    item.entryKey = entry.entryKey;
    item.card = entry.card;
    item.leaving = entry.leaving;
    const BreachEntryFields &f = entry.fields;
    item.panelId = f.panelId;
    item.equipment = f.equipment;
    item.valueText = f.valueText;
    item.limitText = f.limitText.value_or(QString());
    item.direction = int(f.direction);
    item.warning = f.warning;
    item.samples = f.samples;
    if (f.limitValue)
        item.limitValue = *f.limitValue;
    item.breachIndex = f.breachIndex ? int(*f.breachIndex) : -1;
    item.art = int(f.art);
    item.ornament = f.ornament;
    return item;
}

BreachBandModel::BreachBandModel(QObject *parent)
    : ViewModel(parent)
{
}

void BreachBandModel::setFormFactor(int formFactor)
{
    if (formFactor == m_formFactor)
        return;
    m_formFactor = formFactor;
    Q_EMIT layoutChanged();
}

// Does not rebuild the band; the new value reaches m_state with the next update().
void BreachBandModel::setAnimate(bool animate)
{
    if (animate == m_animate)
        return;
    m_animate = animate;
    Q_EMIT inputsChanged();
}

QList<BreachBandItem> BreachBandModel::cards() const
{
    QList<BreachBandItem> list;
    for (const BreachBandEntry &entry : m_view.cards)
        list.append(BreachBandItem::of(entry));
    return list;
}

QList<BreachBandItem> BreachBandModel::rows() const
{
    QList<BreachBandItem> list;
    for (const BreachBandEntry &entry : m_view.rows)
        list.append(BreachBandItem::of(entry));
    return list;
}

QString BreachBandModel::disclosureText() const
{
    return breachbandtexts::disclosure(m_view.expanded, m_view.hidden);
}

bool BreachBandModel::large() const { return m_formFactor == int(ds::KorvoFormFactor::large); }

// Compact gives one column, and every other form factor two.
int BreachBandModel::rowColumns() const { return m_formFactor == int(ds::KorvoFormFactor::compact) ? 1 : 2; }

// Before attachment the flip is kept in m_state, but update() returns early; the first update in
// attached() then shows it.
void BreachBandModel::toggle()
{
    m_state.toggleExpanded();
    update();
}

void BreachBandModel::finishLeaving(const QString &entryKey)
{
    // Rebuilds only if the state reports that the key changed something.
    if (m_state.finishLeaving(entryKey))
        update();
}

void BreachBandModel::open(QQuickItem *context, int panelId) { BreachInspector::show(context, panelId); }

void BreachBandModel::attached()
{
    listenHeld(overviewSnapshotProvider, [this](const std::optional<OverviewSnapshot> &) { update(); });
    listenHeld(activeAlertsProvider, [this](const AsyncValue<QList<Alert>> &) { update(); });
    listenHeld(alarmConditionsProvider, [this](const AlarmConditions &) { update(); });
    update();
}

void BreachBandModel::update()
{
    if (!isAttached())
        return;
    ProviderContainer &c = container();
    // One source is enough: a snapshot with the alerts still loading counts as input, and so do
    // loaded alerts without a snapshot.
    const bool haveInput = c.read(overviewSnapshotProvider).has_value() || c.read(activeAlertsProvider).hasValue();
    publish(m_state.build(c.read(alarmConditionsProvider), haveInput, m_animate));
}

void BreachBandModel::publish(BreachBandView view)
{
    m_view = std::move(view);
    Q_EMIT changed();
}

} // namespace korvo
