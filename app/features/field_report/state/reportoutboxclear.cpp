/*
 * Supplies the outbox removal as a closure that shares ownership of a preferences-backed store and
 * clears it when called.
 */
#include "features/field_report/state/reportoutboxclear.h"

#include "core/config/configproviders.h"
#include "domain/session/accountdatasteps.h"
#include "features/field_report/data/reportoutboxstore.h"

namespace korvo {

namespace {

// The by-value pointer lives in the coroutine's frame, keeping the store alive until clear() ends.
QCoro::Task<> clearOutbox(std::shared_ptr<ReportOutboxStore> store)
{
    co_await store->clear();
}

} // namespace

Override reportOutboxClearOverride()
{
    return overrideWith(reportOutboxClearProvider, [](Ref &ref) -> ReportOutboxClear {
        std::shared_ptr<ReportOutboxStore> store =
            std::make_shared<PrefsReportOutboxStore>(ref.watch(preferencesProvider));
        return [store] { return clearOutbox(store); };
    });
}

} // namespace korvo
