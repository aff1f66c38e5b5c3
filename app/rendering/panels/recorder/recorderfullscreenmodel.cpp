/*
 * Connects the full-screen recorder's state to QML and creates the view that shows it. Opening
 * builds a fresh state from a configuration. From then on the state's change callback runs through
 * one function, which rebuilds the pen set, updates the chips' hidden flags, hands the chart its
 * pan domain and only then signals QML. The chart's view-window reports and the chip taps travel
 * the other way, into the state, and come back through that callback. The host keeps a
 * process-wide list of opened views, so those of one engine can be closed together.
 */
#include "rendering/panels/recorder/recorderfullscreenmodel.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

namespace korvo {

RecorderPenChipModel::RecorderPenChipModel(QObject *parent) : QAbstractListModel(parent) {}

// Each chip keeps its pen's index in the full series list, which differs from its row once a
// setpoint is left out: with indices {0, 2}, row 1 holds pen 2. Every index must lie within
// `series`, as at() does not tolerate others.
void RecorderPenChipModel::setPens(const QList<RecorderSeries> &series, const QList<int> &indices)
{
    beginResetModel();
    m_chips.clear();
    for (const int index : indices) {
        const RecorderSeries &pen = series.at(index);
        m_chips.append(Chip{index, pen.color, pen.seriesShort, pen.lastText, pen.lastColor, false});
    }
    endResetModel();
}

void RecorderPenChipModel::restyle(const QList<RecorderSeries> &series)
{
    for (int row = 0; row < m_chips.size(); ++row) {
        Chip &chip = m_chips[row];
        // A series list shorter than the one the chips came from leaves the chips beyond its end
        // as they were.
        if (chip.index < 0 || chip.index >= series.size())
            continue;
        const RecorderSeries &pen = series.at(chip.index);
        chip.color = pen.color;
        chip.lastText = pen.lastText;
        chip.lastColor = pen.lastColor;
        Q_EMIT dataChanged(index(row), index(row), {PenColorRole, LastTextRole, LastColorRole});
    }
}

void RecorderPenChipModel::setHidden(const QSet<int> &hidden)
{
    for (int row = 0; row < m_chips.size(); ++row) {
        Chip &chip = m_chips[row];
        const bool now = hidden.contains(chip.index);
        if (chip.hidden == now)
            continue;
        chip.hidden = now;
        Q_EMIT dataChanged(index(row), index(row), {HiddenRole});
    }
}

int RecorderPenChipModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_chips.size());
}

QVariant RecorderPenChipModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Chip &chip = m_chips.at(index.row());
    switch (role) {
    case PenIndexRole: return chip.index;
    case PenColorRole: return chip.color;
    case Qt::DisplayRole:
    case SeriesShortRole: return chip.seriesShort;
    case LastTextRole: return chip.lastText;
    case LastColorRole: return chip.lastColor;
    case HiddenRole: return chip.hidden;
    default: return {};
    }
}

QHash<int, QByteArray> RecorderPenChipModel::roleNames() const
{
    return {{PenIndexRole, "penIndex"},   {PenColorRole, "penColor"},   {SeriesShortRole, "seriesShort"},
            {LastTextRole, "lastText"},   {LastColorRole, "lastColor"}, {HiddenRole, "hidden"}};
}

RecorderFullscreenModel::RecorderFullscreenModel(QObject *parent)
    : QObject(parent)
    , m_chips(new RecorderPenChipModel(this))
{
}

// The chart is not owned and may outlive this model, so closing takes the pan domain back from it.
RecorderFullscreenModel::~RecorderFullscreenModel() { close(); }

bool RecorderFullscreenModel::openFrom(RecorderTrendModel *trend)
{
    if (!trend)
        return false;
    std::optional<RecorderFullscreenRequest> request = trend->fullscreenRequest();
    if (!request)
        return false;
    open(std::move(*request));
    return true;
}

void RecorderFullscreenModel::open(RecorderFullscreen config, PanChunkQueue::StartFetch fetch)
{
    // Must come first: the feed connections capture the old state as a raw pointer, and the state
    // is replaced below.
    close();
    // Copied out here because the configuration is moved into the state next.
    const QPointer<RecorderPanFeed> panFeed = config.panFeed;
    const QPointer<RecorderHistoryLoader> historyFeed = config.historyFeed;
    m_state = std::make_unique<RecorderFullscreenState>(std::move(config), std::move(fetch));
    RecorderFullscreenState *state = m_state.get();
    // The appearance may have changed since the tile mapped its pens.
    if (m_colors)
        state->restyle(*m_colors);
    // The tile's query changing under the screen: see RecorderFullscreenState::stopFetching.
    if (panFeed)
        m_feedConnections.append(connect(panFeed, &RecorderPanFeed::queryChanged, this, [state] { state->stopFetching(); }));
    if (historyFeed) {
        m_feedConnections.append(connect(historyFeed, &RecorderHistoryLoader::queryChanged, this,
                                         [state] { state->historyQueryChanged(); }));
    }
    // After the restyle above, so the chips copy the mapped colours; the callback is set later
    // still, so that restyle cannot notify before the chips are filled.
    m_chips->setPens(state->config().series, state->penIndices());
    state->setOnChanged([this] { stateChanged(); });
    m_pens = RecorderPenSet(state->shownPens());
    if (m_chart)
        m_chart->setSeedWindow(state->seedWindow());
    state->start();
    // start() marks the history as loading without notifying, so this call publishes that along
    // with the first domain.
    stateChanged();
}

void RecorderFullscreenModel::close()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_feedConnections))
        disconnect(connection);
    m_feedConnections.clear();
    if (!m_state || !m_state->isOpen())
        return;
    // The state is closed but kept, so the title and pens can still be read until the next open
    // replaces it.
    m_state->close();
    if (m_chart)
        m_chart->setDomain(std::nullopt);
    // Emitted directly, because a closed state no longer calls back.
    Q_EMIT changed();
}

// Takes the pen's series index, not the chip's row. The last shown pen stays: with pens 0 and 2,
// hiding 0 succeeds, hiding 2 then returns false, and a second tap on 0 shows it again.
bool RecorderFullscreenModel::toggle(int penIndex) { return m_state && m_state->toggle(penIndex); }

void RecorderFullscreenModel::viewWindow(double startMs, double endMs)
{
    // When the window reaches other chunks, the state notifies before this returns, so the chart
    // can receive setDomain() in the middle of its own report.
    if (m_state)
        m_state->onViewWindow(startMs, endMs);
}

void RecorderFullscreenModel::setChart(RecorderChartState *chart)
{
    if (m_chart == chart)
        return;
    m_chart = chart;
    // The chart may arrive before or after opening; open() covers the first case, this the second.
    if (m_chart && m_state)
        m_chart->setSeedWindow(m_state->seedWindow());
    pushToChart();
    Q_EMIT chartChanged();
}

void RecorderFullscreenModel::setColors(const ds::FernloColors &colors)
{
    // An unset optional equals no value, so the first set goes through even when it matches the
    // dark set that colors() reports meanwhile.
    if (m_colors == colors)
        return;
    m_colors = colors;
    Q_EMIT colorsChanged();
    // The state's own notification has already refreshed the pens; only the chips hold copies of
    // colours and last values.
    if (m_state && m_state->restyle(colors))
        m_chips->restyle(m_state->config().series);
}

void RecorderFullscreenModel::setNameplateWidth(double width)
{
    if (m_nameplateWidth == width)
        return;
    // The history note depends on this width, so the shared signal makes QML read it again.
    m_nameplateWidth = width;
    Q_EMIT changed();
}

QString RecorderFullscreenModel::title() const { return m_state ? m_state->config().title : QString(); }

QString RecorderFullscreenModel::historyNote() const
{
    return m_state ? m_state->historyNote(m_nameplateWidth).value_or(QString()) : QString();
}

QString RecorderFullscreenModel::currentText() const
{
    // The first pen that is not a setpoint, or the first series if all are; hiding it does not
    // change the choice.
    const RecorderSeries *pen = m_state ? m_state->currentPen() : nullptr;
    return pen ? pen->lastText : QString();
}

QColor RecorderFullscreenModel::currentColor() const
{
    const RecorderSeries *pen = m_state ? m_state->currentPen() : nullptr;
    return pen ? pen->lastColor : QColor();
}

bool RecorderFullscreenModel::isStale() const { return m_state && m_state->config().isStale; }

QString RecorderFullscreenModel::leftUnit() const { return m_state ? m_state->config().leftUnit : QString(); }

QString RecorderFullscreenModel::rightUnit() const { return m_state ? m_state->config().rightUnit : QString(); }

void RecorderFullscreenModel::stateChanged()
{
    if (!m_state)
        return;
    m_pens = RecorderPenSet(m_state->shownPens(), std::nullopt, m_state->history());
    m_chips->setHidden(m_state->hidden());
    pushToChart();
    Q_EMIT changed();
}

void RecorderFullscreenModel::pushToChart()
{
    // The first domain() call with a usable range also creates the pan buffer and its queue.
    // Without such a range it gives no value, which clears the chart's domain.
    if (m_chart && m_state && m_state->isOpen())
        m_chart->setDomain(m_state->domain());
}

namespace {

// The views open now, in every engine.
QList<QPointer<QObject>> &openFullscreenViews()
{
    static QList<QPointer<QObject>> views;
    return views;
}

} // namespace

RecorderFullscreenHost::RecorderFullscreenHost(QObject *parent) : QObject(parent) {}

int RecorderFullscreenHost::closeAllIn(const QQmlEngine *engine)
{
    QList<QPointer<QObject>> &views = openFullscreenViews();
    views.removeAll(nullptr);
    int closed = 0;
    // Iterates over a copy, since handlers run by closing may change the list; the null check
    // covers a view deleted meanwhile.
    for (const QPointer<QObject> &view : QList<QPointer<QObject>>(views)) {
        // A closed view stays listed until its deferred deletion, so invisible ones are neither
        // closed again nor counted.
        if (view && qmlEngine(view) == engine && view->property("visible").toBool()) {
            QMetaObject::invokeMethod(view, "close");
            ++closed;
        }
    }
    return closed;
}

QObject *RecorderFullscreenHost::open(QQuickItem *from, RecorderTrendModel *trend)
{
    QQmlEngine *engine = from ? qmlEngine(from) : nullptr;
    QQuickWindow *window = from ? from->window() : nullptr;
    // The request is only tested here; the view is given the trend itself.
    if (!engine || !window || !trend || !trend->fullscreenRequest())
        return nullptr;
    // Made in the engine's root context, so that it outlives the tile's own.
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Rendering/panels/recorder/"
                                                        "RecorderFullscreenView.qml")));
    QObject *view = component.createWithInitialProperties(
        {{QStringLiteral("trend"), QVariant::fromValue(trend)},
         {QStringLiteral("parent"), QVariant::fromValue(window->contentItem())}},
        engine->rootContext());
    if (!view) {
        qWarning() << "recorder: the full-screen view did not load:" << component.errorString();
        return nullptr;
    }
    // The initial property sets the visual parent; this sets the owner, so the view is deleted
    // with the window's content item.
    view->setParent(window->contentItem());
    // Keeps the QML garbage collector from deleting the view, which is returned to script.
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    // Connected by name because closed() is reached through a plain QObject, and before opening so
    // that no close is missed.
    connect(view, SIGNAL(closed()), view, SLOT(deleteLater()));
    openFullscreenViews().removeAll(nullptr);
    openFullscreenViews().append(view);
    QMetaObject::invokeMethod(view, "open");
    return view;
}

} // namespace korvo
