/*
 * Feeds the band's state with the providers' values and the inputs set from QML, and turns the
 * view that comes back into maps for QML. Provider changes, and the setters other than the
 * animation one, run update(), which reads everything afresh and ends in publish(); the list
 * getters build their maps from the stored view on demand. QML refers back to entries by key when
 * it opens, acknowledges or retires one. An acknowledgement runs as a coroutine and may still be
 * waiting when the model is destroyed.
 */
#include "features/overview/ui/alarmbandmodel.h"

#include "core/errors/reporterror.h"
#include "core/freshness/freshnessclock.h"
#include "dashboard_state/overview/alarmconditions.h"
#include "dashboard_state/overview/overviewsnapshot.h"
#include "data/alerts/activealertsprovider.h"
#include "data/alerts/alertactions.h"
#include "data/alerts/alertmutes.h"
#include "domain/session/effectiveidentity.h"
#include "ui/sectionheader/counttone.h"

#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QVariantList statusesOf(const QList<ds::AlarmRowStatus> &statuses)
{
    QVariantList list;
    for (const ds::AlarmRowStatus &s : statuses) {
        QVariantMap m{{u"label"_s, s.label}};
        // A negative icon means there is none; the key is then left out of the map instead of
        // carrying the negative number.
        if (s.icon >= 0)
            m.insert(u"icon"_s, s.icon);
        list.append(m);
    }
    return list;
}

QVariantList supportingOf(const QList<ds::SupportingMetric> &metrics)
{
    QVariantList list;
    for (const ds::SupportingMetric &m : metrics)
        list.append(QVariant::fromValue(m));
    return list;
}

QVariantList numbers(const QList<double> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (double v : values)
        list.append(v);
    return list;
}

} // namespace

AlarmBandModel::AlarmBandModel(QObject *parent)
    : ViewModel(parent)
{
}

void AlarmBandModel::setLayout(int layout)
{
    const auto next = AlarmBandLayout(layout);
    if (next == m_layout)
        return;
    m_layout = next;
    Q_EMIT inputsChanged();
    update();
}

void AlarmBandModel::setLarge(bool large)
{
    if (large == m_large)
        return;
    m_large = large;
    Q_EMIT inputsChanged();
    update();
}

void AlarmBandModel::setDashboardUid(const QString &uid)
{
    if (uid == m_dashboardUid)
        return;
    m_dashboardUid = uid;
    Q_EMIT inputsChanged();
    update();
}

void AlarmBandModel::setPanelDrill(bool on)
{
    if (on == m_panelDrill)
        return;
    m_panelDrill = on;
    Q_EMIT inputsChanged();
    update();
}

void AlarmBandModel::setAnimationsDisabled(bool disabled)
{
    if (disabled == m_animationsDisabled)
        return;
    m_animationsDisabled = disabled;
    // The flag is only stored here and goes in with the next update(), so changing it does not by
    // itself move the band on.
    Q_EMIT inputsChanged();
}

void AlarmBandModel::setColors(const ds::FernloColors &colors)
{
    // There is no equality test as in the other setters: each call rebuilds the view, even with
    // the same colors.
    m_colors = colors;
    Q_EMIT inputsChanged();
    update();
}

void AlarmBandModel::attached()
{
    // The listeners ignore the value they are given, since update() reads all sources again and so
    // builds from one set of current values.
    listenHeld(overviewSnapshotProvider, [this](const std::optional<OverviewSnapshot> &) { update(); });
    listenHeld(activeAlertsProvider, [this](const AsyncValue<QList<Alert>> &) { update(); });
    listenHeld(alarmConditionsProvider, [this](const AlarmConditions &) { update(); });
    listenHeld(freshnessClockProvider, [this](const std::function<QDateTime()> &) { update(); });
    // Identity and mutes matter to the ledger alone. The layout is looked at once, here, so it has
    // to be set before attaching for a ledger to follow them.
    if (m_layout == AlarmBandLayout::ledger) {
        m_attachedLedger = true;
        listenHeld(effectiveIdentityProvider, [this](const std::optional<EffectiveIdentity> &) { update(); });
        listenHeld(myAlertMutesProvider, [this](const AsyncValue<QSet<QString>> &) { update(); });
    }
    update();
}

void AlarmBandModel::update()
{
    // Setters may run before there is a container to read from. Their values are kept in the
    // members, and the update() that ends attached() picks them up.
    if (!isAttached())
        return;
    ProviderContainer &c = container();
    const std::optional<OverviewSnapshot> snapshot = c.read(overviewSnapshotProvider);
    const AsyncValue<QList<Alert>> alerts = c.read(activeAlertsProvider);

    AlarmBandInputs in;
    // This points into the local copy above, which has to outlive the build() call below.
    in.snapshot = snapshot ? &*snapshot : nullptr;
    // Without a value in.alerts stays unset, which differs from an empty list: the test before
    // building relies on that.
    if (const QList<Alert> *list = alerts.valueOrNull())
        in.alerts = *list;
    in.conditions = c.read(alarmConditionsProvider);
    in.now = c.read(freshnessClockProvider)();
    in.layout = m_layout;
    in.large = m_large;
    // The second condition keeps a model attached as a stack and switched to ledger later from
    // reading sources it does not listen to; me and muteKeys then keep their defaults.
    if (m_layout == AlarmBandLayout::ledger && m_attachedLedger) {
        if (const std::optional<EffectiveIdentity> me = c.read(effectiveIdentityProvider))
            in.me = me->email;
        const AsyncValue<QSet<QString>> mutes = c.read(myAlertMutesProvider);
        if (const QSet<QString> *keys = mutes.valueOrNull())
            in.muteKeys = *keys;
    }
    if (!m_dashboardUid.isEmpty())
        in.dashboardUid = m_dashboardUid;
    in.hasDrill = true;
    in.hasDrillPanel = m_panelDrill;
    in.animationsDisabled = m_animationsDisabled;
    in.primaryText = m_colors.textPrimary;
    // With neither snapshot nor alerts a blank view goes out and m_state is left as the last build
    // made it. An empty but present alert list does go through build().
    if (!in.snapshot && !in.alerts) {
        publish(AlarmBandView{});
        return;
    }
    publish(m_state.build(in));
}

void AlarmBandModel::publish(const AlarmBandView &view)
{
    // The view is replaced without a comparison and changed() follows each time. Pointers and
    // references into the old view's entries end here.
    m_view = view;
    Q_EMIT changed();
}

const AlarmBandDisplayEntry *AlarmBandModel::find(const QString &key) const
{
    // Leaving entries are passed over, so a key that is playing out and has also come back finds
    // the live entry. The result points into m_view and holds only until the next publish().
    for (const AlarmBandDisplayEntry &d : m_view.display) {
        if (!d.leaving && d.entry.key == key)
            return &d;
    }
    return nullptr;
}

QVariantMap AlarmBandModel::entryMap(const AlarmBandDisplayEntry &d) const
{
    const AlarmBandEntry &e = d.entry;
    // open() and acknowledge() match bandKey, the entry's own key, not the display key under
    // "key". A leaving entry stays in the list but offers neither action.
    QVariantMap m{
        {u"key"_s, d.displayKey()},
        {u"bandKey"_s, e.key},
        {u"card"_s, e.card},
        {u"leaving"_s, d.leaving},
        {u"opens"_s, !d.leaving && e.open.kind != AlarmBandOpen::Kind::none},
        {u"acknowledges"_s, !d.leaving && e.ackFingerprint.has_value()},
        {u"acknowledging"_s, e.ackFingerprint && m_acknowledging.contains(*e.ackFingerprint)},
    };
    // Cards and rows share some keys, such as valueText and trend, but not all: the attribution is
    // ackLine on a card and ackText on a row. QML has to look at "card" first.
    if (e.card) {
        const AlarmBandCard &c = e.cardFields;
        m.insert({{u"equipment"_s, c.equipment},
                  {u"metric"_s, c.metric},
                  {u"valueText"_s, c.valueText},
                  {u"limitText"_s, c.limitText},
                  {u"sinceText"_s, c.sinceLine},
                  {u"direction"_s, int(c.direction)},
                  {u"trend"_s, numbers(c.samples)},
                  {u"limitValue"_s, c.limitValue},
                  {u"breachIndex"_s, c.breachIndex},
                  {u"supporting"_s, supportingOf(c.supporting)},
                  {u"lifecycle"_s, int(c.acknowledged ? ds::AlarmLifecycle::acked : ds::AlarmLifecycle::unacked)},
                  {u"ackLine"_s, c.attribution},
                  {u"art"_s, int(c.art)},
                  {u"ornament"_s, QUrl(c.ornament)},
                  {u"badge"_s, c.badge},
                  {u"stateLabel"_s, c.stateWord},
                  {u"erupt"_s, c.erupt},
                  {u"cardLayout"_s, int(c.layout)},
                  {u"onsetText"_s, c.onset},
                  {u"opensPanel"_s, !d.leaving && c.opensPanel}});
    } else {
        const AlarmBandRow &r = e.row;
        m.insert({{u"title"_s, r.title},
                  {u"age"_s, r.age},
                  {u"detail"_s, r.detail},
                  {u"valueText"_s, r.valueText},
                  {u"limitText"_s, r.limitText},
                  {u"direction"_s, int(r.direction)},
                  {u"warning"_s, r.warning},
                  {u"info"_s, r.info},
                  {u"acknowledged"_s, r.acknowledged},
                  {u"ackText"_s, r.attribution},
                  {u"trend"_s, numbers(r.samples)},
                  {u"limitValue"_s, r.limitValue},
                  {u"breachIndex"_s, r.breachIndex},
                  {u"rowLayout"_s, int(r.layout)},
                  {u"statuses"_s, statusesOf(r.statuses)}});
    }
    return m;
}

QVariantList AlarmBandModel::entries() const
{
    QVariantList list;
    for (const AlarmBandDisplayEntry &d : m_view.display)
        list.append(entryMap(d));
    return list;
}

QVariantList AlarmBandModel::cardEntries() const
{
    QVariantList list;
    for (const AlarmBandDisplayEntry &d : m_view.display) {
        if (d.entry.card)
            list.append(entryMap(d));
    }
    return list;
}

QVariantList AlarmBandModel::otherEntries() const
{
    QVariantList list;
    for (const AlarmBandDisplayEntry &d : m_view.display) {
        if (!d.entry.card)
            list.append(entryMap(d));
    }
    return list;
}

int AlarmBandModel::tone() const
{
    return int(m_view.criticalTone ? CountTone::critical : CountTone::warning);
}

QString AlarmBandModel::criticalWord() const
{
    return QString::number(m_view.criticalCount) + u" CRITICAL"_s;
}

QString AlarmBandModel::warningWord() const
{
    return QString::number(m_view.warningCount) + u" WARNING"_s;
}

void AlarmBandModel::open(const QString &key)
{
    const AlarmBandDisplayEntry *d = find(key);
    if (!d)
        return;
    const AlarmBandOpen &open = d->entry.open;
    switch (open.kind) {
    case AlarmBandOpen::Kind::none:
        return;
    case AlarmBandOpen::Kind::drill:
        Q_EMIT drill();
        return;
    case AlarmBandOpen::Kind::drillPanel:
        // A panel id of -1 tells the receiver that the entry names no panel.
        Q_EMIT drillPanel(open.dashboardUid, open.panelId.value_or(-1));
        return;
    }
}

void AlarmBandModel::acknowledge(const QString &key)
{
    const AlarmBandDisplayEntry *d = find(key);
    // A vanished or leaving entry, one without an alert to acknowledge and one whose
    // acknowledgement still runs are all ignored, so a double tap sends one request.
    if (!d || !d->entry.ackFingerprint || m_acknowledging.contains(*d->entry.ackFingerprint))
        return;
    (void)acknowledgeAlert(*d->entry.ackFingerprint);
}

// The fingerprint is taken by value so that the coroutine owns its copy: the view it came from may
// be replaced while the request is pending.
QCoro::Task<> AlarmBandModel::acknowledgeAlert(QString fingerprint)
{
    // Checked again here because this can be called directly, without acknowledge().
    if (!isAttached() || m_acknowledging.contains(fingerprint))
        co_return;
    QPointer<AlarmBandModel> self(this);
    m_acknowledging.insert(fingerprint);
    // Makes QML read the maps again, now with "acknowledging" set for this alert.
    Q_EMIT changed();
    AlertAck &ack = container().read(alertAckProvider.notifier());
    std::exception_ptr failure;
    try {
        co_await ack.acknowledge(fingerprint);
    } catch (...) {
        // The exception is only kept here, so that success and failure both pass the check below
        // before any member is touched.
        failure = std::current_exception();
    }
    // The model may have been destroyed during the wait. Its members are gone then, and a failure
    // is neither reported nor shown.
    if (!self)
        co_return;
    // Cleared after a failure too, so the user can try again.
    m_acknowledging.remove(fingerprint);
    if (failure) {
        reportError(failure, u"acknowledge"_s);
        Q_EMIT notice(acknowledgeFailureNotice(failure));
    }
    Q_EMIT changed();
}

void AlarmBandModel::leavingDone(const QString &key)
{
    // Publishes only if the band's state accepted the key, and takes its current view without
    // reading the providers again.
    if (m_state.leavingDone(key))
        publish(m_state.current());
}

} // namespace korvo
