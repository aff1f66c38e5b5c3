/*
 * Builds the inspector's view from the snapshot, target, theme and colours, and opens the sheet
 * that shows it. In the model, provider changes and both setters lead to update(), which refreshes
 * m_view and m_uid together before one changed() signal; the getters only translate these for QML.
 * Separately, BreachInspector::show() and the opener override start the showBreachInspector()
 * coroutine, which hosts the sheet until it closes.
 */
#include "features/overview/ui/breachinspectormodel.h"

#include "core/freshness/freshnessclock.h"
#include "core/kernel/async.h"
#include "dashboard_state/grafanathemeprovider.h"
#include "dashboard_state/overview/breachinspectoropener.h"
#include "dashboard_state/overview/overviewsnapshot.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "design_system/formats/korvoformats.h"
#include "features/overview/ui/commandcenterlayout.h"
#include "ui/modal/modalhelpers.h"
#include "ui/modal/modalhost.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcBreachInspector, "korvo.overview.breachinspector")

const QUrl inspectorContentUrl(u"qrc:/qt/qml/Korvo/Overview/BreachInspectorSheet.qml"_s);
const QUrl inspectorFrameUrl(u"qrc:/qt/qml/Korvo/Overview/BreachInspectorRoute.qml"_s);

} // namespace

BreachInspectorModel::BreachInspectorModel(QObject *parent)
    : ViewModel(parent)
{
}

void BreachInspectorModel::setPanelId(int panelId)
{
    if (panelId == m_panelId)
        return;
    m_panelId = panelId;
    m_state.reset(); // another panel: nothing remembered of the last one
    Q_EMIT inputsChanged();
    update();
}

// Colours are an input of the built view, so setting them needs a rebuild and not just a signal.
void BreachInspectorModel::setColors(const ds::FernloColors &colors)
{
    m_colors = colors;
    Q_EMIT inputsChanged();
    update();
}

QString BreachInspectorModel::sentence() const
{
    return m_view.inBreach && m_view.sentence ? *m_view.sentence : QString();
}

QString BreachInspectorModel::backInsideText() const
{
    if (!m_view.backInside)
        return {};
    return breachinspectortexts::backInsidePrefix() + ds::KorvoFormats::clockTime(*m_view.backInside);
}

QVariantList BreachInspectorModel::ribbonBands() const
{
    QVariantList list;
    // The map keys are the names QML reads, so renaming one here breaks the ribbon without a
    // compile error.
    for (const ds::GaugeBand &band : m_view.ribbon.bands)
        list.append(QVariantMap{{u"from"_s, band.from}, {u"to"_s, band.to}, {u"color"_s, band.color}});
    return list;
}

QVariantList BreachInspectorModel::ribbonLabels() const
{
    QVariantList list;
    for (const ds::RibbonLabel &label : m_view.ribbon.labels) {
        QVariantMap map{{u"value"_s, label.value}, {u"text"_s, label.text}};
        // Without a colour of its own the label gets no "color" key, so QML reads undefined there.
        if (label.color)
            map.insert(u"color"_s, *label.color);
        list.append(map);
    }
    return list;
}

double BreachInspectorModel::limitValue() const
{
    // NaN stands for no limit, because 0 can be a real limit.
    return m_view.limitValue ? *m_view.limitValue : std::numeric_limits<double>::quiet_NaN();
}

QString BreachInspectorModel::samplesCaption() const
{
    return breachinspectortexts::samplesCaption(m_view.history.samples.size());
}

// Yields no figures without a reading, one (the last value) when there is no sparkline or no
// minimum, and otherwise four: last, min, max, mean. Only the first is marked as the reading.
QList<BreachFigureItem> BreachInspectorModel::figures() const
{
    QList<BreachFigureItem> list;
    if (!m_view.hasReading)
        return list;
    const auto figure = [](const QString &caption, const QString &text, bool reading) {
        BreachFigureItem item;
        item.caption = caption;
        item.text = text;
        item.reading = reading;
        return item;
    };
    list.append(figure(breachinspectortexts::last(), m_view.lastText, true));
    if (!m_view.history.sparkline || !m_view.history.min)
        return list;
    list.append(figure(breachinspectortexts::min(), m_view.minText, false));
    list.append(figure(breachinspectortexts::max(), m_view.maxText, false));
    list.append(figure(breachinspectortexts::mean(), m_view.meanText, false));
    return list;
}

QString BreachInspectorModel::openPanelLocation() const
{
    if (m_uid.isEmpty())
        return {};
    return drillLocation(m_uid, m_panelId);
}

void BreachInspectorModel::attached()
{
    listenHeld(overviewSnapshotProvider, [this](const std::optional<OverviewSnapshot> &) { update(); });
    listenHeld(overviewTargetProvider, [this](const std::optional<OverviewTarget> &) { update(); });
    listenHeld(grafanaThemeProvider, [this](const KorvoGrafanaTheme &) { update(); });
    update();
}

void BreachInspectorModel::update()
{
    if (!isAttached())
        return;
    ProviderContainer &c = container();
    // The state outlives single updates so that it can remember things between them; it is made
    // anew only when absent or built for another panel.
    if (!m_state || m_state->panelId() != m_panelId)
        m_state.emplace(m_panelId);
    const std::optional<OverviewSnapshot> snapshot = c.read(overviewSnapshotProvider);
    const std::optional<OverviewTarget> target = c.read(overviewTargetProvider);
    const std::function<QDateTime()> clock = c.read(freshnessClockProvider);
    m_uid = target ? target->uid : QString();
    // The state gets a pointer to the local snapshot copy, or null without one. That copy ends
    // with this call, so build() must not keep the pointer.
    m_view = m_state->build(snapshot ? &*snapshot : nullptr, c.read(grafanaThemeProvider), m_colors, clock);
    Q_EMIT changed();
}

// The context is a QPointer taken by value: it lives in the coroutine frame and turns null if the
// item is destroyed, where a raw pointer would dangle.
QCoro::Task<> showBreachInspector(QPointer<QQuickItem> context, int panelId)
{
    QQmlEngine *engine = context ? qmlEngine(context.data()) : nullptr;
    if (!engine) {
        qCWarning(lcBreachInspector) << "no QML engine to show the breach inspector";
        co_return;
    }
    // Lives in the coroutine frame because the request only points to it. PreferSynchronous lets a
    // qrc file load at once, so the error check below already sees the result.
    QQmlComponent content(engine, inspectorContentUrl, QQmlComponent::PreferSynchronous);
    if (content.isError()) {
        qCWarning(lcBreachInspector).noquote() << content.errorString();
        co_return;
    }
    modal::ModalHost::Request request;
    request.kind = modal::KorvoModalRoute::BottomSheet;
    request.frame = inspectorFrameUrl;
    request.content = &content;
    request.properties = {{u"panelId"_s, panelId}};
    QPointer<modal::KorvoModalRoute> route = modal::ModalHost::open(context.data(), request);
    // Waiting for the route to close keeps the content component alive while the sheet is up;
    // returning earlier would destroy it under the open sheet.
    QCoro::Task<std::optional<QVariant>> closed = modal::awaitModalRoute(route);
    (void)co_await std::move(closed);
}

Override breachInspectorOpenerOverride()
{
    return overrideWithValue(breachInspectorOpenerProvider, BreachInspectorOpener([](QObject *context, int panelId) {
                                 // A context that is not a QQuickItem casts to null, which ends in
                                 // the logged "no QML engine" exit.
                                 BreachInspector::show(qobject_cast<QQuickItem *>(context), panelId);
                             }));
}

void BreachInspector::show(QQuickItem *context, int panelId)
{
    // Starts the coroutine without waiting for the sheet to close, so QML callers get control
    // back.
    fireAndForget(showBreachInspector(QPointer<QQuickItem>(context), panelId), u"breach inspector"_s);
}

} // namespace korvo
