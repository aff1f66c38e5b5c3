/*
 * Turns the state of one followed run into the texts and rows of a sheet. attached() builds the
 * follower from the slug and run id held at that moment, its change signal is passed on as
 * changed(), and the getters work out their values afresh at each read. Until there is a follower
 * they fall back to an absent run, an empty text or false. Closing, whether by markClosed() or by
 * a move to another site or identity, stops the follower and keeps a new one from being made.
 */
#include "features/site_ops/ui/commandrunsheetmodel.h"

#include "core/config/configproviders.h"
#include "core/kernel/clockprovider.h"
#include "domain/session/effectiveidentity.h"
#include "features/site_ops/state/commandtexts.h"
#include "features/site_ops/state/sitecommands.h"

using namespace Qt::StringLiterals;

namespace korvo {

CommandRunSheetModel::CommandRunSheetModel(QObject *parent)
    : ViewModel(parent)
{
}

CommandRunSheetModel::~CommandRunSheetModel()
{
    // The follower is made in follow(), so a model that was never attached has nothing to stop.
    if (m_follower)
        m_follower->stop();
}

void CommandRunSheetModel::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    Q_EMIT inputsChanged();
}

void CommandRunSheetModel::setRunId(const QString &runId)
{
    if (runId == m_runId)
        return;
    m_runId = runId;
    Q_EMIT inputsChanged();
}

void CommandRunSheetModel::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    Q_EMIT inputsChanged();
    // title() is built from the label, so readers of changed() must hear of it too.
    Q_EMIT changed();
}

void CommandRunSheetModel::setSteps(QList<CommandStep> steps)
{
    m_steps = std::move(steps);
    Q_EMIT inputsChanged();
    Q_EMIT changed();
}

void CommandRunSheetModel::attached()
{
    follow();
    // One site's run never stays open under another site or another user.
    listen(currentClientIdProvider, [this](const std::optional<QString> &slug) {
        // An absent client id also differs from m_slug, so losing the current site closes the
        // sheet as well.
        if (slug != m_slug)
            closeForAnotherPlace();
    });
    listen(effectiveIdentityProvider, [this](const std::optional<EffectiveIdentity> &) { closeForAnotherPlace(); });
}

void CommandRunSheetModel::closeForAnotherPlace()
{
    if (m_closed)
        return;
    // Marked closed before the signal goes out: a slot that leads back here finds m_closed set,
    // and closeRequested() is not sent a second time.
    markClosed();
    Q_EMIT closeRequested();
}

// The inputs are set once, when the sheet is made; polling starts with the
// container.
void CommandRunSheetModel::follow()
{
    // One follower per model: a second call, or one after closing, does nothing. A slug or run id
    // set later does not replace the follower.
    if (m_follower || m_closed)
        return;
    const TimeServices time = container().read(clockProvider);
    m_follower = std::make_unique<CommandRunFollower>(container().read(tolvanCommandsClientProvider), time.timers,
                                                      m_slug, m_runId);
    connect(m_follower.get(), &CommandRunFollower::changed, this, &CommandRunSheetModel::changed);
    m_follower->start();
}

void CommandRunSheetModel::markClosed()
{
    m_closed = true;
    if (m_follower)
        m_follower->stop();
}

QString CommandRunSheetModel::title() const
{
    const std::optional<QString> label = m_label.isEmpty() ? std::nullopt : std::optional(m_label);
    return commandRunTitle(label, m_follower ? m_follower->run() : std::nullopt);
}

QString CommandRunSheetModel::banner() const
{
    return commandRunBanner(m_follower ? m_follower->run() : std::nullopt).text;
}

CommandTone::Tone CommandRunSheetModel::bannerTone() const
{
    return commandRunBanner(m_follower ? m_follower->run() : std::nullopt).tone;
}

QString CommandRunSheetModel::startedLine() const
{
    if (!m_follower || !m_follower->run())
        return {};
    return commandRunStartedLine(*m_follower->run()).value_or(QString());
}

QString CommandRunSheetModel::errorText() const
{
    return m_follower ? m_follower->error().value_or(QString()) : QString();
}

QList<CommandStepRowView> CommandRunSheetModel::rows() const
{
    const QList<CommandStepResult> results =
        m_follower && m_follower->run() ? m_follower->run()->stepResults : QList<CommandStepResult>();
    // The last argument stays true while the run is unknown as well as while it is unfinished.
    return commandStepRowViews(results, m_steps, !finished());
}

QString CommandRunSheetModel::unreadableSteps() const
{
    return m_follower && m_follower->run() ? unreadableStepsLine(m_follower->run()->unreadableSteps) : QString();
}

bool CommandRunSheetModel::finished() const
{
    return m_follower && m_follower->finished();
}

QString CommandRunSheetModel::actionLabel() const
{
    return finished() ? QString(commandtexts::done) : QString(commandtexts::close);
}

} // namespace korvo

#include "moc_commandrunsheetmodel.cpp"
