#include "features/site_ops/ui/commandhistorymodel.h"

#include "features/site_ops/state/commandtexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

CommandHistoryModel::CommandHistoryModel(QObject *parent)
    : ViewModel(parent)
{
}

void CommandHistoryModel::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    if (isAttached())
        subscribe();
    Q_EMIT inputsChanged();
}

void CommandHistoryModel::setCommandId(const QString &commandId)
{
    if (commandId == m_commandId)
        return;
    m_commandId = commandId;
    if (isAttached())
        subscribe();
    Q_EMIT inputsChanged();
}

void CommandHistoryModel::setCommandLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    Q_EMIT inputsChanged();
}

void CommandHistoryModel::attached()
{
    listen(commandsClockProvider, [this](const std::function<QDateTime()> &now) {
        m_now = now;
        Q_EMIT changed();
    }, true);
    subscribe();
}

void CommandHistoryModel::subscribe()
{
    m_history = Subscription();
    m_state.reset();
    m_history = container().listen(commandHistoryProvider(CommandHistoryKey{m_slug, m_commandId}),
                                   [this](const AsyncValue<QList<CommandRun>> &state) {
                                       m_state = state;
                                       Q_EMIT changed();
                                   }, true);
}

QString CommandHistoryModel::title() const
{
    return m_label + commandtexts::historySuffix;
}

CommandHistoryModel::Status CommandHistoryModel::status() const
{
    if (!m_state || m_state->isLoading())
        return Status::Loading;
    if (m_state->hasError())
        return Status::Failed;
    return m_state->hasValue() ? Status::Ready : Status::Loading;
}

QString CommandHistoryModel::message() const
{
    switch (status()) {
    case Status::Loading:
        return QString(commandtexts::historyLoading);
    case Status::Failed:
        return commandErrorText(m_state->error(), QString(commandtexts::historyFailed));
    case Status::Ready:
        break;
    }
    return historyRuns(m_state->value()).isEmpty() ? QString(commandtexts::historyEmpty) : QString();
}

QString CommandHistoryModel::messageKey() const
{
    switch (status()) {
    case Status::Loading:
        return u"command-history-loading"_s;
    case Status::Failed:
        return u"command-history-error"_s;
    case Status::Ready:
        break;
    }
    return u"command-history-empty"_s;
}

QList<HistoryRunView> CommandHistoryModel::runs() const
{
    QList<HistoryRunView> views;
    if (status() != Status::Ready)
        return views;
    const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
    for (const CommandRun &run : historyRuns(m_state->value())) {
        HistoryRunView view;
        view.id = run.id;
        view.key = u"command-history-run-"_s + run.id;
        view.title = historyRunTitle(run, now);
        view.subtitle = historyRunSubtitle(run).value_or(QString());
        view.tone = historyRunTone(run.status);
        view.hasSteps = !run.stepResults.isEmpty();
        view.spokenShow = historyRunSpokenLabel(run, now, false);
        view.spokenHide = historyRunSpokenLabel(run, now, true);
        view.steps = CommandStepRowItem::of(commandStepRowViews(run.stepResults, {}, historyRunLive(run.status)));
        views << view;
    }
    return views;
}

QString CommandHistoryModel::closeLabel()
{
    return QString(commandtexts::close);
}

} // namespace korvo

#include "moc_commandhistorymodel.cpp"
