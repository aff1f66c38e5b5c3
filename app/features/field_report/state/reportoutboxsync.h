#pragma once
// Sends the reports waiting in the outbox. The app shell watches it only to
// start it; it lives for the run from then on.

#include "core/kernel/providers.h"

#include <variant>

namespace korvo {

class ReportOutboxSync : public Notifier<std::monostate> {
public:
    // Nothing waits yet: reports have no outbox in this build.
    [[nodiscard]] std::monostate build() override { return {}; }
};

inline const NotifierProvider<ReportOutboxSync> reportOutboxSyncProvider(QStringLiteral("reportOutboxSyncProvider"),
                                                                         KeepAlive);

} // namespace korvo
