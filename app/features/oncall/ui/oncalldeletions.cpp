/*
 * Shows why an object cannot be deleted and starts the deletion of an escalation policy. The sheet
 * gets plain rows and answers with a row number, which is turned back into the jump of that row.
 * The deletion itself runs in the view model's deleteObject(), which gets the policy's write as a
 * function.
 */
#include "features/oncall/ui/oncalldeletions.h"

#include "features/oncall/data/tolvanoncallboardclient.h"
#include "features/oncall/ui/oncallmodals.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo::teamui {

// Keeps the order and number of `rows`, because the index the sheet returns is looked up in that
// list.
QList<CantDeleteRowItem> cantDeleteSheetRows(const QList<DependentRow> &rows)
{
    QList<CantDeleteRowItem> out;
    out.reserve(rows.size());
    for (const DependentRow &row : rows) {
        CantDeleteRowItem item;
        item.title = blockerSentence(row.blocker);
        item.jumps = row.jumpTo.has_value();
        out.append(item);
    }
    return out;
}

QCoro::Task<std::optional<OnCallJump>> showCantDeleteSheet(QPointer<QQuickItem> context, QList<DependentRow> rows,
                                                           QString title)
{
    const QVariantMap properties{
        {u"title"_s, title},
        {u"rows"_s, QVariant::fromValue(cantDeleteSheetRows(rows))},
        {u"emptyRow"_s, cantDeleteFallbackRow()},
        {u"footnote"_s, cantDeleteFootnote(rows.size())},
    };
    const std::optional<QVariant> result =
        co_await showOnCallSheet(context, u"OnCallCantDeleteSheet.qml"_s, properties);
    if (!result || !result->canConvert<int>())
        co_return std::nullopt;
    const int index = result->toInt();
    // With three rows only 0 to 2 are accepted; at() must not get any other index. A row without a
    // target still gives an empty jump.
    if (index < 0 || index >= rows.size())
        co_return std::nullopt;
    co_return rows.at(index).jumpTo;
}

QCoro::Task<> deleteChainPolicy(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                                ChainPolicy policy)
{
    if (view.isNull())
        co_return;
    const QString policyId = policy.id;
    OnCallDeleteWrite write = [policyId](std::shared_ptr<TolvanOnCallBoardClient> client,
                                         QString siteId) -> QCoro::Task<> {
        (void)co_await client->deletePolicy(siteId, policyId);
    };
    QCoro::Task<> deletion = view->deleteObject(context, policy.deletable, policy.name,
                                                deletePolicyQuestion(policy.name), std::move(write));
    co_await std::move(deletion);
}

} // namespace korvo::teamui
