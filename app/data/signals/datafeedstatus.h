#pragma once
// Whether the backend data socket is connected: nothing until it first
// reports, then its latest connection state.

#include "core/kernel/providers.h"

#include <optional>

namespace korvo {

class DataFeedStatus : public Notifier<std::optional<bool>> {
public:
    std::optional<bool> build() override { return std::nullopt; }
    void set(bool connected) { setState(connected); }
};

inline const NotifierProvider<DataFeedStatus> dataFeedStatusProvider(QStringLiteral("dataFeedStatusProvider"),
                                                                     KeepAlive);

} // namespace korvo
