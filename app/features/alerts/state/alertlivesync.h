#pragma once
// The synchroniser of the alert socket, started by its first read and kept
// for the run (the app shell watches it only to start it). It opens nothing yet.

#include "core/kernel/providers.h"

namespace korvo {

class AlertLiveSync : public AsyncNotifier<void> {
public:
    QCoro::Task<void> build() override { co_return; }
};

inline const AsyncNotifierProvider<AlertLiveSync> alertLiveSyncProvider(QStringLiteral("alertLiveSyncProvider"),
                                                                        KeepAlive);

} // namespace korvo
