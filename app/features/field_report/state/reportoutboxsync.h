#pragma once
// The field report's client, the outbox drainer, and the sync that starts a
// drain when the app shell first shows it, on every report of a connection
// and on every signed-in state. The app shell watches the sync only to
// start it; it lives for the run from then on.

#include "core/kernel/providers.h"
#include "features/field_report/state/reportoutboxdrainer.h"

#include <memory>
#include <variant>

namespace korvo {

// Built on the shared backend client, and rebuilt with it.
extern const Provider<std::shared_ptr<TolvanReportClient>> tolvanReportClientProvider;
// Keep-alive: the one drainer of the run, over the preference store's outbox.
extern const Provider<std::shared_ptr<ReportOutboxDrainer>> reportOutboxDrainerProvider;

class ReportOutboxSync : public Notifier<std::monostate> {
public:
    [[nodiscard]] std::monostate build() override;
};

extern const NotifierProvider<ReportOutboxSync> reportOutboxSyncProvider;

} // namespace korvo
