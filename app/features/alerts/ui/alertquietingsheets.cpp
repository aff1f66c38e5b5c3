/*
 * Runs the mute and shelve actions as coroutines, from the tap on a row to the request. The QML
 * singleton resolves its variant to an alert and starts the matching coroutine, which finds the
 * container through the context item, opens a sheet if a time is needed and sends the change. The
 * sheet models fill their options from the container's clock and close the modal route with a
 * value; that value is what the waiting coroutine resumes with. The context is held in a QPointer,
 * because the row may go away during a wait.
 */
#include "features/alerts/ui/alertquietingsheets.h"

#include "core/freshness/freshnessclock.h"
#include "core/kernel/async.h"
#include "core/kernel/container.h"
#include "data/alerts/activealertsprovider.h"
#include "data/alerts/alertactions.h"
#include "data/alerts/alertmutes.h"
#include "domain/session/actinggate.h"
#include "domain/session/demosession.h"
#include "features/alerts/state/alertquieting.h"
#include "ui/modal/modalhelpers.h"
#include "ui/modal/modalhost.h"
#include "ui/modal/snackbar.h"
#include "ui/viewmodel/containerscope.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcQuieting, "korvo.alerts.quieting")

const QUrl sheetFrameUrl(u"qrc:/qt/qml/Korvo/Alerts/QuietSheetRoute.qml"_s);
const QUrl muteSheetUrl(u"qrc:/qt/qml/Korvo/Alerts/AlarmMuteSheet.qml"_s);
const QUrl shelveSheetUrl(u"qrc:/qt/qml/Korvo/Alerts/ShelveSheet.qml"_s);

// The QPointer turns null when the item is destroyed, so this must be asked again after a
// co_await. An item that is merely hidden still counts as mounted.
bool mounted(const QPointer<QQuickItem> &context) { return !context.isNull(); }

void tell(const QPointer<QQuickItem> &context, const QString &text)
{
    if (mounted(context))
        modal::showSnackBar(context.data(), text);
}

// Opens one of the sheets over the window of `context` and waits for its value.
QCoro::Task<std::optional<QVariant>> openSheet(QPointer<QQuickItem> context, QUrl url, QVariantMap properties)
{
    // An item that was not made by a QML engine has none. This and a broken component both end in
    // nullopt, which the callers treat as nothing chosen.
    QQmlEngine *engine = context ? qmlEngine(context.data()) : nullptr;
    if (!engine) {
        qCWarning(lcQuieting) << "no QML engine to show the sheet";
        co_return std::nullopt;
    }
    // Lives in the coroutine's frame, so the pointer handed over in request.content stays valid
    // until the route has been awaited. The qrc address loads at once, which lets isError() be
    // asked right away.
    QQmlComponent content(engine, url, QQmlComponent::PreferSynchronous);
    if (content.isError()) {
        qCWarning(lcQuieting).noquote() << content.errorString();
        co_return std::nullopt;
    }
    modal::ModalHost::Request request;
    request.kind = modal::KorvoModalRoute::BottomSheet;
    request.frame = sheetFrameUrl;
    request.content = &content;
    request.properties = std::move(properties);
    QPointer<modal::KorvoModalRoute> route = modal::ModalHost::open(context.data(), request);
    co_return co_await modal::awaitModalRoute(route);
}

// Applying a mute change: the view-as gate, then the requests one after
// the other, then the mute list reads again. A failure ends in the snack bar.
QCoro::Task<> applyMuteChange(QPointer<QQuickItem> context, ProviderContainer *container,
                              std::optional<AlertMuteChoice> mute, QList<std::pair<AlertMuteScope, QString>> unmutes)
{
    std::exception_ptr failure;
    try {
        // Stands inside the try, so a refusal thrown here reaches the snack bar the same way as a
        // failed request, and before any request is sent.
        requireActionsAllowed(*container);
        const std::shared_ptr<AlertMuteSource> source = container->read(alertMuteSourceProvider);
        if (mute)
            co_await source->mute(mute->scope, mute->target, mute->until);
        // The references point into `unmutes`, which is a by-value parameter kept in the
        // coroutine's frame, so they hold across the waits.
        for (const auto &[scope, target] : unmutes)
            co_await source->unmute(scope, target);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        tell(context, muteErrorText(failure));
        co_return;
    }
    container->invalidate(myAlertMutesProvider);
}

// Running a shelve action: a failure shows the refusal's own message or `failureText`.
QCoro::Task<> runShelveAction(QPointer<QQuickItem> context, ProviderContainer *container, Alert alert,
                              std::optional<QDateTime> until, QString failureText)
{
    std::exception_ptr failure;
    try {
        AlertSilence &silence = container->read(alertSilenceProvider.notifier());
        // `until` chooses the action: a time shelves the alert until then, nullopt unshelves it.
        if (until)
            co_await silence.shelve(alert, *until);
        else
            co_await silence.unshelve(alert);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        tell(context, shelveErrorText(failure, failureText));
}

} // namespace

QCoro::Task<> showAlarmMuteSheet(QPointer<QQuickItem> context, Alert alert)
{
    ProviderContainer *container = context ? containerOf(context.data()) : nullptr;
    if (!container)
        co_return;
    // Asked before the sheet opens, so a demo user does not pick a time only to be refused
    // afterwards.
    if (container->read(demoSessionProvider)) {
        tell(context, quiettexts::demoRefusal());
        co_return;
    }
    // An alert without equipment gives an empty string. showScopes() is then false, the sheet
    // answers with equipment false, and the scope below becomes the rule.
    const QVariantMap properties{{u"equipment"_s, alertEquipment(alert).value_or(QString())}};
    const std::optional<QVariant> result = co_await openSheet(context, muteSheetUrl, properties);
    // No value means the sheet gave no choice. The context is checked as well, since the row may
    // have gone while the sheet was open.
    if (!result || !mounted(context))
        co_return;
    const QVariantMap picked = result->toMap();
    const QDateTime until = picked.value(u"until"_s).toDateTime();
    // A missing or unreadable "until" converts to an invalid time, which sends no request.
    if (!until.isValid())
        co_return;
    const AlertMuteScope scope = picked.value(u"equipment"_s).toBool() ? AlertMuteScope::equipment
                                                                        : AlertMuteScope::rule;
    co_await applyMuteChange(context, container, muteChoiceFor(alert, scope, until), {});
}

QCoro::Task<> unmuteAlarmForMe(QPointer<QQuickItem> context, Alert alert)
{
    ProviderContainer *container = context ? containerOf(context.data()) : nullptr;
    if (!container)
        co_return;
    const AsyncValue<QSet<QString>> mutes = container->read(myAlertMutesProvider);
    // While the mute list has no value, unmuteRequests() gets an empty set of keys.
    const QSet<QString> keys = mutes.valueOrNull() ? *mutes.valueOrNull() : QSet<QString>();
    co_await applyMuteChange(context, container, std::nullopt, unmuteRequests(alert, keys));
}

QCoro::Task<> showShelveSheet(QPointer<QQuickItem> context, Alert alert)
{
    ProviderContainer *container = context ? containerOf(context.data()) : nullptr;
    if (!container)
        co_return;
    const QVariantMap properties{{u"alertName"_s, alert.alertname}};
    const std::optional<QVariant> result = co_await openSheet(context, shelveSheetUrl, properties);
    if (!result || !mounted(context))
        co_return;
    // This sheet closes with the bare time, unlike the mute sheet's map; both choose() and
    // pickCustomTime() of ShelveSheetModel must keep to that.
    const QDateTime until = result->toDateTime();
    if (!until.isValid())
        co_return;
    co_await runShelveAction(context, container, alert, until, quiettexts::shelveFailed());
}

QCoro::Task<> unshelveAlert(QPointer<QQuickItem> context, Alert alert)
{
    ProviderContainer *container = context ? containerOf(context.data()) : nullptr;
    if (!container)
        co_return;
    co_await runShelveAction(context, container, alert, std::nullopt, quiettexts::unshelveFailed());
}

std::optional<Alert> AlertQuieting::alertOf(const QQuickItem *context, const QVariant &value)
{
    // The exact type is compared too, because canConvert() alone also accepts types that merely
    // have a conversion to Alert.
    if (value.canConvert<Alert>() && value.metaType() == QMetaType::fromType<Alert>())
        return value.value<Alert>();
    if (value.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    ProviderContainer *container = context ? containerOf(context) : nullptr;
    if (!container)
        return std::nullopt;
    // Reads the list as it stands now, without waiting for a load: while it has no value, no
    // fingerprint is found.
    const AsyncValue<QList<Alert>> alerts = container->read(activeAlertsProvider);
    const QString fingerprint = value.toString();
    if (const QList<Alert> *list = alerts.valueOrNull()) {
        for (const Alert &alert : *list) {
            if (alert.fingerprint == fingerprint)
                return alert;
        }
    }
    return std::nullopt;
}

void AlertQuieting::showAlarmMuteSheet(QQuickItem *context, const QVariant &alert)
{
    if (auto found = alertOf(context, alert))
        fireAndForget(korvo::showAlarmMuteSheet(QPointer<QQuickItem>(context), *found), u"mute sheet"_s);
}

void AlertQuieting::unmuteAlarmForMe(QQuickItem *context, const QVariant &alert)
{
    if (auto found = alertOf(context, alert))
        fireAndForget(korvo::unmuteAlarmForMe(QPointer<QQuickItem>(context), *found), u"unmute"_s);
}

void AlertQuieting::showShelveSheet(QQuickItem *context, const QVariant &alert)
{
    if (auto found = alertOf(context, alert))
        fireAndForget(korvo::showShelveSheet(QPointer<QQuickItem>(context), *found), u"shelve sheet"_s);
}

void AlertQuieting::unshelveAlert(QQuickItem *context, const QVariant &alert)
{
    if (auto found = alertOf(context, alert))
        fireAndForget(korvo::unshelveAlert(QPointer<QQuickItem>(context), *found), u"unshelve"_s);
}

// --- sheet models ---

ProviderContainer *QuietSheetModel::container() const { return containerOf(this); }

QDateTime QuietSheetModel::now() const
{
    ProviderContainer *c = container();
    // The provider holds a function, called here anew for each reading, so the time is current and
    // not the one at which the provider was made.
    const QDateTime now = c ? c->read(freshnessClockProvider)() : QDateTime::currentDateTime();
    return now.toLocalTime();
}

void QuietSheetModel::refresh()
{
    // Label and time are stored as one pair, so the index of a tapped label in choose() also finds
    // its time. The mute sheet gets the same options as the shelve sheet, as both inherit this.
    m_options.clear();
    for (const QuietOption &option : shelveOptions(now()))
        m_options.append({option.label, option.until});
    Q_EMIT optionsChanged();
}

QStringList QuietSheetModel::options() const
{
    QStringList list;
    for (const auto &[label, until] : m_options)
        list.append(label);
    return list;
}

QList<QDateTime> QuietSheetModel::optionTimes() const
{
    QList<QDateTime> times;
    for (const auto &option : m_options)
        times.append(option.second);
    return times;
}

QString AlarmMuteSheetModel::title() const { return quiettexts::muteTitle(); }
QString AlarmMuteSheetModel::text() const { return quiettexts::muteText(); }
QString AlarmMuteSheetModel::ruleChipText() const { return quiettexts::justThisAlarm(); }
QString AlarmMuteSheetModel::equipmentChipText() const { return quiettexts::allOf(m_equipment); }

void AlarmMuteSheetModel::setEquipment(const QString &equipment)
{
    if (m_equipment == equipment)
        return;
    m_equipment = equipment;
    // showScopes and equipmentChipText are derived from m_equipment and share this signal, so
    // their bindings follow as well.
    Q_EMIT scopeChanged();
}

void AlarmMuteSheetModel::setEquipmentScope(bool on)
{
    if (m_equipmentScope == on)
        return;
    m_equipmentScope = on;
    Q_EMIT scopeChanged();
}

void AlarmMuteSheetModel::choose(QQuickItem *from, int index)
{
    if (index < 0 || index >= m_options.size())
        return;
    // The scope flag counts only while the chips are shown: if it was switched on and the
    // equipment then became empty, the answer is still the rule scope. An item outside a modal
    // route closes nothing.
    if (modal::KorvoModalRoute *route = modal::ModalHost::routeOf(from))
        route->close(QVariantMap{{u"equipment"_s, m_equipmentScope && showScopes()},
                                 {u"until"_s, m_options.at(index).second}});
}

QString ShelveSheetModel::title() const { return quiettexts::shelveTitle(); }
QString ShelveSheetModel::text() const { return quiettexts::shelveText(m_alertName); }
QString ShelveSheetModel::customText() const { return quiettexts::customTime(); }

void ShelveSheetModel::setAlertName(const QString &name)
{
    if (m_alertName == name)
        return;
    m_alertName = name;
    Q_EMIT alertNameChanged();
}

// Closes the sheet with the option's time; an index outside the current options, such as -1, is
// ignored.
void ShelveSheetModel::choose(QQuickItem *from, int index)
{
    if (index < 0 || index >= m_options.size())
        return;
    if (modal::KorvoModalRoute *route = modal::ModalHost::routeOf(from))
        route->close(QVariant(m_options.at(index).second));
}

void ShelveSheetModel::pickCustom(QQuickItem *from)
{
    fireAndForget(pickCustomTime(QPointer<QQuickItem>(from)), u"shelve custom time"_s);
}

QCoro::Task<> ShelveSheetModel::pickCustomTime(QPointer<QQuickItem> from)
{
    // The model belongs to the sheet and may be destroyed while the time picker is open, so after
    // the wait it is reached only through `self`.
    QPointer<ShelveSheetModel> self(this);
    // Only the picker's starting time comes from this reading. The end of the shelving is worked
    // out below from a second reading after the pick, so time spent in the picker does not make it
    // stale.
    const QTime initial = customShelveInitialTime(now());
    const std::optional<QTime> picked =
        co_await modal::showKorvoTimePicker(from.data(), quiettexts::shelveUntil(), initial);
    if (!picked || !self || !from)
        co_return;
    modal::KorvoModalRoute *route = modal::ModalHost::routeOf(from.data());
    // The sheet may have been closed during the wait; a finished route is not closed a second
    // time.
    if (route && !route->isFinished())
        route->close(QVariant(customShelveUntil(self->now(), *picked)));
}

} // namespace korvo
