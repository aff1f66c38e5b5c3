#include "features/oncall/ui/oncalldeletions.h"

#include "features/oncall/data/tolvanoncallboardclient.h"
#include "features/oncall/ui/oncallmodals.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo::teamui {

QVariantList cantDeleteSheetRows(const QList<DependentRow> &rows)
{
    QVariantList out;
    out.reserve(rows.size());
    for (const DependentRow &row : rows)
        out.append(QVariantMap{{u"title"_s, blockerSentence(row.blocker)}, {u"jumps"_s, row.jumpTo.has_value()}});
    return out;
}

QCoro::Task<std::optional<OnCallJump>> showCantDeleteSheet(QPointer<QQuickItem> context, QList<DependentRow> rows,
                                                           QString title)
{
    const QVariantMap properties{
        {u"title"_s, title},
        {u"rows"_s, cantDeleteSheetRows(rows)},
        {u"emptyRow"_s, cantDeleteFallbackRow()},
        {u"footnote"_s, cantDeleteFootnote(rows.size())},
    };
    const std::optional<QVariant> result =
        co_await showOnCallSheet(context, u"OnCallCantDeleteSheet.qml"_s, properties);
    if (!result || !result->canConvert<int>())
        co_return std::nullopt;
    const int index = result->toInt();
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
