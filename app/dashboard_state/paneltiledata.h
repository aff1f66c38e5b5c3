#pragma once

#include "core/kernel/providers.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/timewindow/panelkey.h"

#include <exception>
#include <optional>

namespace korvo {

// What a panel tile needs of its panel's data, so that it rebuilds only when
// one of these changes rather than on every state of the load.
struct PanelTileDataState {
    // The load carries a failure (also while it runs again).
    bool hasError = false;
    // Loading a first result, or again because an input changed; false while
    // it only refreshes after an invalidation (what was shown stays).
    bool showLoading = false;
    // The failure when it is a server time-out (directly or as the failure of
    // a watched provider); null otherwise.
    std::exception_ptr timeout;
    // The current frames, or those kept from before while loading or failing.
    std::optional<PanelData> value;

    // The time-out's own message; none without a time-out.
    [[nodiscard]] std::optional<QString> timeoutMessage() const;

    friend bool operator==(const PanelTileDataState &a, const PanelTileDataState &b);
};

[[nodiscard]] PanelTileDataState reducePanelData(const AsyncValue<PanelData> &state);

// `error` when it is a QueryTimeoutException or a provider failure wrapping
// one (the wrapped failure then); null otherwise.
[[nodiscard]] std::exception_ptr queryTimeoutOf(std::exception_ptr error);

// The reduced state of panelDataProvider for the same key; auto-disposed.
extern const Family<Provider<PanelTileDataState>, PanelKey> panelTileDataProvider;

} // namespace korvo
