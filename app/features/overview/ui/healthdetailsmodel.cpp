/*
 * Fills the health details sheet's model from five providers and opens the sheet itself. Each
 * provider change leads to update(), which reads them all again and rebuilds the figure, the texts
 * and both lists from one set of values, then emits changed() once. Without a snapshot it stops
 * early and reports loading. Opening is separate: showHealthDetails() starts a coroutine that
 * loads the sheet's QML and waits until the modal closes, and it hands no data to the model.
 */
#include "features/overview/ui/healthdetailsmodel.h"

#include "core/kernel/async.h"
#include "dashboard_state/overview/alarmconditions.h"
#include "dashboard_state/overview/overviewsnapshot.h"
#include "data/alerts/activealertsprovider.h"
#include "design_system/components/hero/heroresolution.h"
#include "design_system/formats/korvoformats.h"
#include "features/overview/state/healthbreakdown.h"
#include "features/overview/state/herostate.h"
#include "ui/modal/modalhelpers.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcOverviewUi, "korvo.overview.ui")

QCoro::Task<> showSheet(QQuickItem *context)
{
    // A null context and an item without an engine end the same way: a logged warning and no
    // sheet.
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!engine) {
        qCWarning(lcOverviewUi) << "no QML engine to show the health details";
        co_return;
    }
    // Kept until the modal closes, so the objects it made keep their type.
    const auto component = std::make_shared<QQmlComponent>(
        engine, QUrl(u"qrc:/qt/qml/Korvo/Overview/HealthDetailsSheet.qml"_s), QQmlComponent::PreferSynchronous);
    // The component comes from the resources and is loaded synchronously, so a QML error is
    // already known here and is logged before a modal is asked for.
    if (component->isError()) {
        qCWarning(lcOverviewUi).noquote() << component->errorString();
        co_return;
    }
    auto shown = modal::showAdaptiveModal(context, component.get(), {});
    co_await shown;
}

} // namespace

void showHealthDetails(QQuickItem *context)
{
    // The caller does not wait for the sheet to close and gets no result; a failure to open shows
    // up only in the log.
    fireAndForget(showSheet(context), u"health details"_s);
}

HealthDetailsModel::HealthDetailsModel(QObject *parent)
    : ViewModel(parent)
{
}

QString HealthDetailsModel::title() { return HealthDetailsTexts::title(); }
QString HealthDetailsModel::loadingText() { return HealthDetailsTexts::loading(); }
QString HealthDetailsModel::firingHeading() { return HealthDetailsTexts::firingHeading(); }
QString HealthDetailsModel::noneFiring() { return HealthDetailsTexts::noneFiring(); }
QString HealthDetailsModel::contributionHeading() { return HealthDetailsTexts::contributionHeading(); }

void HealthDetailsModel::attached()
{
    // The handlers ignore the value they are given, because update() reads every provider afresh.
    // A provider newly read in update() needs a listener here too, or its changes would not reach
    // the sheet.
    listenHeld(overviewHeroStateProvider, [this](const ds::LumoHeroState &) { update(); });
    listenHeld(alarmConditionsProvider, [this](const AlarmConditions &) { update(); });
    listenHeld(overviewSnapshotProvider, [this](const std::optional<OverviewSnapshot> &) { update(); });
    listenHeld(overviewHealthBreakdownProvider, [this](const std::optional<HealthBreakdown> &) { update(); });
    listenHeld(activeAlertsProvider, [this](const AsyncValue<QList<Alert>> &) { update(); });
    // Fills the model from the current values, without waiting for a provider to change.
    update();
}

void HealthDetailsModel::update()
{
    if (!isAttached())
        return;
    ProviderContainer &c = container();
    const std::optional<OverviewSnapshot> snapshot = c.read(overviewSnapshotProvider);
    // While loading, both lists are emptied but the figure and the texts keep their last values,
    // so they mean something only when loading is false.
    m_loading = !snapshot;
    m_firing.clear();
    m_contributions.clear();
    if (!snapshot) {
        Q_EMIT changed();
        return;
    }
    const AlarmConditions conditions = c.read(alarmConditionsProvider);
    const std::optional<HealthBreakdown> breakdown = c.read(overviewHealthBreakdownProvider);
    const std::optional<QString> percent = ds::percentFigure(c.read(overviewHeroStateProvider));
    // Both fields come from the same optional: without a percentage hasPercent is false and the
    // figure is a lone dash.
    m_hasPercent = percent.has_value();
    m_figure = percent.value_or(u"\u2014"_s);
    // The healthy count comes from the snapshot, the warning and critical counts from the alarm
    // conditions.
    m_countsLine = healthCountsLine(snapshot->plantHealth.healthy, conditions.warning(), conditions.critical());
    const HealthExplanation explanation = healthExplanation(breakdown, conditions, *snapshot);
    m_formula = explanation.formula;
    m_explanation = explanation.rest;

    const AsyncValue<QList<Alert>> alerts = c.read(activeAlertsProvider);
    // Alerts without a value count as an empty list, so the rest of the sheet is still filled
    // while they are missing.
    const QList<Alert> list = alerts.hasValue() ? alerts.value() : QList<Alert>();
    for (const Alert &alert : firingByOnset(list)) {
        HealthFiringItem item;
        item.critical = alert.severity == AlertSeverity::critical;
        item.acknowledged = alert.acknowledged;
        item.time = ds::KorvoFormats::clockTime(alert.startsAt);
        item.name = alert.alertname;
        m_firing.append(item);
    }
    const CcGroups groups = composeOverviewCached(snapshot->dashboard);
    for (const ContributionRow &row :
         contributionRows(*groups, *snapshot, breakdown ? &*breakdown : nullptr, conditions)) {
        // A row without a bar gets zero counts; hasBar tells it from a bar whose counts really are
        // zero.
        const GroupContribution bar = row.bar.value_or(GroupContribution{});
        HealthContributionItem item;
        item.title = row.title;
        item.value = row.value;
        // QML gets the tone as a plain number, so the order of the tone enum must keep matching
        // the numbers listed at the tone property.
        item.tone = int(row.tone);
        item.detail = row.detail;
        item.hasBar = row.bar.has_value();
        item.healthy = bar.healthy;
        item.warning = bar.warning;
        item.critical = bar.critical;
        item.accessible = row.accessibleLabel();
        m_contributions.append(item);
    }
    Q_EMIT changed();
}

} // namespace korvo
