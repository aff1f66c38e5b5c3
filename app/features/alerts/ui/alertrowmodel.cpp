/*
 * Computes what one alert row shows and may do, and connects the row's card accordingly. The
 * setters and the provider listeners all lead to update(), which reads every input again, builds
 * m_view from them and has wireCard() renew the connections. A signal from the card then reaches a
 * slot here, which starts an acknowledge, opens a quieting sheet or emits navigate. Acknowledging
 * is the one action whose progress is kept here, in m_acknowledging.
 */
#include "features/alerts/ui/alertrowmodel.h"

#include "core/errors/reporterror.h"
#include "core/freshness/freshnessclock.h"
#include "core/kernel/async.h"
#include "data/alerts/alertactions.h"
#include "data/alerts/alertmutes.h"
#include "data/sites/activesiteprovider.h"
#include "design_system/components/alarms/alertcarditem.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/effectiveidentity.h"
#include "features/alerts/ui/alertquietingsheets.h"
#include "routing/dashboardlocation.h"
#include "ui/modal/modalhost.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {

AlertRowModel::AlertRowModel(QObject *parent)
    : ViewModel(parent)
{
}

AlertRowModel::~AlertRowModel()
{
    // Cut here because ~QObject drops connections only after this class's members are destroyed.
    for (const QMetaObject::Connection &c : std::as_const(m_wired))
        QObject::disconnect(c);
}

void AlertRowModel::setAlert(const AlertValue &value)
{
    if (!value.alert) {
        if (!m_alert)
            return;
        m_alert.reset();
    } else {
        // An equal alert, as when a reloaded list brings the same one, causes no signal and no new
        // view.
        if (m_alert && sameAlert(*m_alert, *value.alert))
            return;
        m_alert = value.alert;
    }
    Q_EMIT inputsChanged();
    update();
}

void AlertRowModel::setAlertValue(const Alert &alert) { setAlert(AlertValue{alert}); }

void AlertRowModel::setFocusCard(bool focus)
{
    if (focus == m_focus)
        return;
    m_focus = focus;
    Q_EMIT inputsChanged();
    update();
}

void AlertRowModel::setCard(QQuickItem *card)
{
    if (card == m_card)
        return;
    m_card = card;
    Q_EMIT inputsChanged();
    // Only the connections depend on the card, so the view need not be computed again.
    wireCard();
}

double AlertRowModel::limitValue() const
{
    // A double property has no empty state, so NaN stands for no limit; test for it with isNaN, as
    // NaN is unequal even to itself.
    return m_view.limitValue.value_or(std::numeric_limits<double>::quiet_NaN());
}

QStringList AlertRowModel::offered() const
{
    QStringList out;
    if (!m_alert)
        return out;
    // Withheld while a request is running, even though the view may still allow it. The names in
    // this list must match those in wireCard(), or the action is never connected.
    if (m_view.acknowledge && !m_acknowledging)
        out << u"acknowledge"_s;
    if (m_view.shelve)
        out << u"shelve"_s;
    if (m_view.unshelve)
        out << u"unshelve"_s;
    if (m_view.mute)
        out << u"mute"_s;
    if (m_view.unmute)
        out << u"unmute"_s;
    if (m_view.open)
        out << u"open"_s;
    if (m_view.evidenceDrill)
        out << u"openEvidence"_s;
    return out;
}

void AlertRowModel::attached()
{
    // The listeners ignore the value they are given, since update() reads all the providers
    // together. Evidence is not among them, because its key depends on the alert; watchEvidence()
    // handles it.
    listenHeld(freshnessClockProvider, [this](const std::function<QDateTime()> &) { update(); });
    listenHeld(activeSiteProvider, [this](const std::optional<Site> &) { update(); });
    listenHeld(flClaimsProvider, [this](const std::optional<FlClaims> &) { update(); });
    listenHeld(effectiveIdentityProvider, [this](const std::optional<EffectiveIdentity> &) { update(); });
    listenHeld(myAlertMutesProvider, [this](const AsyncValue<QSet<QString>> &) { update(); });
    // Setters called before the attachment only stored their values, so this computes the first
    // view from them.
    update();
}

void AlertRowModel::watchEvidence()
{
    // Stays empty unless the alert has both a dashboard and a panel and a site is chosen. Two
    // empty keys compare equal, so a row without evidence leaves at the check below.
    std::optional<PanelKey> key;
    if (m_alert && m_alert->dashboardUid && m_alert->panelId) {
        if (const std::optional<Site> site = container().read(activeSiteProvider))
            key = PanelKey{*m_alert->dashboardUid, *m_alert->panelId, site->slug};
    }
    if (key == m_evidenceKey)
        return;
    m_evidence = {};
    // Set before listening, so an update() called from within listen() finds the key unchanged and
    // does not subscribe again.
    m_evidenceKey = key;
    if (key)
        m_evidence = container().listen(
            alertEvidenceProvider(*key),
            heldWhileHidden<std::optional<AlertEvidence>>([this](const std::optional<AlertEvidence> &) { update(); }));
}

void AlertRowModel::update()
{
    // The container is needed from here on; attached() calls again once there is one.
    if (!isAttached())
        return;
    if (!m_alert) {
        // Dropping the subscription and its key together makes watchEvidence() subscribe afresh if
        // the same alert comes back.
        m_evidence = {};
        m_evidenceKey.reset();
        m_view = AlertRowView{};
        wireCard();
        Q_EMIT changed();
        return;
    }
    // Must come before the evidence is read below, so that m_evidenceKey belongs to this alert and
    // site and not to the previous ones.
    watchEvidence();
    ProviderContainer &c = container();
    AlertRowInputs in;
    in.alert = *m_alert;
    in.focus = m_focus;
    in.now = c.read(freshnessClockProvider)();
    const std::optional<Site> site = c.read(activeSiteProvider);
    in.siteChosen = site.has_value();
    if (site) {
        if (const std::optional<FlClaims> claims = c.read(flClaimsProvider))
            in.mayManage = claims->canManageTeam(site->slug);
    }
    if (const std::optional<EffectiveIdentity> me = c.read(effectiveIdentityProvider))
        in.me = me->email;
    const AsyncValue<QSet<QString>> mutes = c.read(myAlertMutesProvider);
    if (const QSet<QString> *keys = mutes.valueOrNull())
        in.muteKeys = *keys;
    if (m_evidenceKey)
        in.evidence = c.read(alertEvidenceProvider(*m_evidenceKey));
    m_view = alertRowView(in);
    wireCard();
    Q_EMIT changed();
}

void AlertRowModel::wireCard()
{
    // The card offers an action exactly when its signal is connected.
    for (const QMetaObject::Connection &c : std::as_const(m_wired))
        QObject::disconnect(c);
    // All connections are dropped before the offered ones are made, so repeated calls never
    // connect a signal twice, and one tap runs its slot once.
    m_wired.clear();
    auto *card = qobject_cast<ds::AlertCardItem *>(m_card.data());
    if (!card)
        return;
    const QStringList offers = offered();
    auto wire = [&](const QString &name, void (ds::AlertCardItem::*signal)(), void (AlertRowModel::*slot)()) {
        if (offers.contains(name))
            m_wired.append(connect(card, signal, this, slot));
    };
    wire(u"acknowledge"_s, &ds::AlertCardItem::acknowledge, &AlertRowModel::acknowledge);
    wire(u"shelve"_s, &ds::AlertCardItem::shelve, &AlertRowModel::shelve);
    wire(u"unshelve"_s, &ds::AlertCardItem::unshelve, &AlertRowModel::unshelve);
    wire(u"mute"_s, &ds::AlertCardItem::mute, &AlertRowModel::mute);
    wire(u"unmute"_s, &ds::AlertCardItem::unmute, &AlertRowModel::unmute);
    wire(u"open"_s, &ds::AlertCardItem::open, &AlertRowModel::open);
    // Shares the slot of `open`: both lead to the alert's dashboard and panel.
    wire(u"openEvidence"_s, &ds::AlertCardItem::openEvidence, &AlertRowModel::open);
}

QQuickItem *AlertRowModel::context() const
{
    // The card is preferred; otherwise the parent serves if it is an item. The result may be null,
    // which the quieting entry points accept by doing nothing.
    if (m_card)
        return m_card;
    return qobject_cast<QQuickItem *>(parent());
}

void AlertRowModel::acknowledge()
{
    if (!m_alert || !m_view.acknowledge || m_acknowledging)
        return;
    fireAndForget(acknowledgeAlert(), u"acknowledge"_s);
}

QCoro::Task<> AlertRowModel::acknowledgeAlert()
{
    if (!isAttached() || !m_alert || m_acknowledging)
        co_return;
    QPointer<AlertRowModel> self(this);
    // The window's messenger, taken before waiting: the row may be gone after.
    QQuickItem *item = context();
    QPointer<modal::ModalHost> messenger = item ? modal::ModalHost::of(item) : nullptr;
    // Copied before the wait, because the row may be given another alert meanwhile.
    const QString fingerprint = m_alert->fingerprint;
    // Set before wireCard(), so offered() leaves acknowledge out and a second tap starts no second
    // request.
    m_acknowledging = true;
    wireCard();
    Q_EMIT changed();
    AlertAck &ack = container().read(alertAckProvider.notifier());
    std::exception_ptr failure;
    try {
        co_await ack.acknowledge(fingerprint);
    } catch (...) {
        failure = std::current_exception();
    }
    // The row may have been destroyed during the wait, so its members are touched only through
    // `self`. The failure handling below uses locals alone and still works without the row.
    if (self) {
        self->m_acknowledging = false;
        self->wireCard();
        Q_EMIT self->changed();
    }
    if (!failure)
        co_return;
    // A refusal of the acting gate is an expected answer: it is shown to the user but not reported
    // as an error.
    if (!actingRefusalMessage(failure))
        reportError(failure, u"acknowledge"_s);
    if (messenger)
        messenger->showSnackBar(acknowledgeFailureNotice(failure));
}

void AlertRowModel::shelve()
{
    // The coroutine takes its own copy of the alert, so the sheet keeps acting on this one even if
    // the row moves on to another.
    if (m_alert && m_view.shelve)
        fireAndForget(showShelveSheet(QPointer<QQuickItem>(context()), *m_alert), u"shelve"_s);
}

void AlertRowModel::unshelve()
{
    if (m_alert && m_view.unshelve)
        fireAndForget(unshelveAlert(QPointer<QQuickItem>(context()), *m_alert), u"unshelve"_s);
}

void AlertRowModel::mute()
{
    if (m_alert && m_view.mute)
        fireAndForget(showAlarmMuteSheet(QPointer<QQuickItem>(context()), *m_alert), u"mute"_s);
}

void AlertRowModel::unmute()
{
    if (m_alert && m_view.unmute)
        fireAndForget(unmuteAlarmForMe(QPointer<QQuickItem>(context()), *m_alert), u"unmute"_s);
}

void AlertRowModel::open()
{
    // A dashboard is required, a panel is not: panelId is passed on even when it is unset.
    if (m_alert && m_alert->dashboardUid)
        Q_EMIT navigate(drillLocation(*m_alert->dashboardUid, m_alert->panelId));
}

} // namespace korvo
