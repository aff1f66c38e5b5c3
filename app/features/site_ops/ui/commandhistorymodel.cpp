/*
 * Feeds the history sheet: site and command id select the watched provider, and the label goes
 * into the title. The setters ignore an unchanged value and otherwise emit inputsChanged, which
 * the constructor connects to the base class. Once attached, the model also listens for a change
 * of site or identity and asks for the sheet to be closed.
 */
#include "features/site_ops/ui/commandhistorymodel.h"

#include "core/config/configproviders.h"
#include "domain/session/effectiveidentity.h"
#include "features/site_ops/state/commandtexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

CommandHistoryModel::CommandHistoryModel(QObject *parent)
    : ScreenViewModel(parent)
{
    connect(this, &CommandHistoryModel::inputsChanged, this, &CommandHistoryModel::inputChanged);
    watchState([this]() -> const auto & { return commandHistoryStateProvider(CommandHistoryKey{m_slug, m_commandId}); },
               [this](const CommandHistoryState &state) {
                   // The view is built from the status, so the status comes first, and m_view
                   // already matches it when it is returned.
                   const ScreenStatus status = statusOf(state.runs, &CommandHistoryRuns::isEmpty);
                   m_view = CommandHistoryView::of(state, status, m_label);
                   return status;
               },
               [](std::exception_ptr error) {
                   return commandErrorText(std::move(error), QString(commandtexts::historyFailed));
               });
}

void CommandHistoryModel::screenAttached()
{
    // One site's history never stays open under another site or another user.
    const auto close = [this] {
        // exchange() sets the flag and returns its old value, so site and identity changing
        // together still emit one request.
        if (std::exchange(m_closeRequested, true))
            return;
        Q_EMIT closeRequested();
    };
    listen(currentClientIdProvider, [this, close](const std::optional<QString> &slug) {
        // An empty optional also differs from m_slug, so losing the chosen site closes the sheet
        // too.
        if (slug != m_slug)
            close();
    });
    listen(effectiveIdentityProvider, [close](const std::optional<EffectiveIdentity> &) { close(); });
}

void CommandHistoryModel::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    Q_EMIT inputsChanged();
}

void CommandHistoryModel::setCommandId(const QString &commandId)
{
    if (commandId == m_commandId)
        return;
    m_commandId = commandId;
    Q_EMIT inputsChanged();
}

void CommandHistoryModel::setCommandLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    Q_EMIT inputsChanged();
}

} // namespace korvo

#include "moc_commandhistorymodel.cpp"
