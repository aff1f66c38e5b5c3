/*
 * Wraps the general choice sheet for the values an escalation step needs, adding the right
 * choices, title and note to each. The three single pickers pass the answer straight through, so a
 * dismissed sheet yields an empty optional. showAddStepSheet chains two of them, wait first and
 * target second, and gives a result only when both were answered.
 */
#include "features/oncall/ui/escalationpickers.h"

#include "features/oncall/ui/oncallpickers.h"

namespace korvo {


QCoro::Task<std::optional<int>> showDelayPicker(QPointer<QQuickItem> context, std::optional<int> current)
{
    co_return co_await showOnCallChoice(context, delayChoices(current), QString(escalationPickerTexts::delayTitle),
                                        std::optional<QString>(QString(escalationPickerTexts::delayNote)));
}

QCoro::Task<std::optional<int>> showRepeatPicker(QPointer<QQuickItem> context, std::optional<int> current)
{
    co_return co_await showOnCallChoice(context, repeatChoices(current), QString(escalationPickerTexts::repeatTitle),
                                        std::optional<QString>(QString(escalationPickerTexts::repeatNote)));
}

QCoro::Task<std::optional<ChainDestination>> showChainTargetPicker(QPointer<QQuickItem> context,
                                                                   QSet<QString> excluded, OnCallBoard board)
{
    // Only this picker passes a further text for an empty list, since the board may leave no
    // destination once the excluded ones are taken out.
    co_return co_await showOnCallChoice(context, chainTargetChoices(board, excluded),
                                        QString(escalationPickerTexts::targetTitle),
                                        std::optional<QString>(QString(escalationPickerTexts::targetNote)),
                                        std::optional<QString>(QString(escalationPickerTexts::targetEmptyNote)));
}

QCoro::Task<std::optional<AddStepResult>> showAddStepSheet(QPointer<QQuickItem> context, OnCallBoard board,
                                                           int offeredWait)
{
    const std::optional<int> wait = co_await showDelayPicker(context, offeredWait);
    // A wait of 0 is still an answer: the test is on the optional, not on the number. The context
    // is tested because the next sheet opens over it.
    if (!wait || context.isNull())
        co_return std::nullopt;
    // A new step has no targets yet, so there is nothing to keep out.
    const QSet<QString> nothingExcluded;
    const std::optional<ChainDestination> target =
        co_await showChainTargetPicker(context, nothingExcluded, std::move(board));
    if (!target)
        co_return std::nullopt;
    // Built as a local: GCC 12 destroys an aggregate built in a co_return twice.
    AddStepResult result;
    result.delayMinutes = *wait;
    result.kind = target->kind;
    result.targetId = target->id;
    result.targetLabel = target->label;
    co_return result;
}

} // namespace korvo
