/*
 * Reduces the state of a panel's data load to the few facts a tile needs. reducePanelData fills
 * the struct, queryTimeoutOf digs a server time-out out of nested provider failures, and
 * timeoutMessage later reads the text back from the exception kept there.
 */
#include "dashboard_state/paneltiledata.h"

#include "data/sitedata/source/queryfailures.h"

using namespace Qt::StringLiterals;

namespace korvo {

std::optional<QString> PanelTileDataState::timeoutMessage() const
{
    if (!timeout)
        return std::nullopt;
    try {
        std::rethrow_exception(timeout);
    } catch (const QueryTimeoutException &e) {
        return e.message();
    } catch (...) {
        return std::nullopt;
    }
}

bool operator==(const PanelTileDataState &a, const PanelTileDataState &b)
{
    // Time-outs compare by exception object, not by message: two separately thrown failures with
    // the same text still differ.
    if (a.hasError != b.hasError || a.showLoading != b.showLoading || a.timeout != b.timeout
        || a.value.has_value() != b.value.has_value())
        return false;
    if (!a.value)
        return true;
    // Frames compare by their shared data first, so an unchanged list is cheap.
    return a.value->isStale == b.value->isStale && a.value->fetchedAt == b.value->fetchedAt
           && a.value->data == b.value->data;
}

std::exception_ptr queryTimeoutOf(std::exception_ptr error)
{
    // A provider failure may wrap another; a few levels are plenty.
    for (int depth = 0; error && depth < 8; ++depth) {
        // An exception_ptr can't be inspected directly, so each level is rethrown and sorted by
        // type. Eight levels are tried: a time-out under seven wrappers is found at depth 7, one
        // under eight gives null.
        try {
            std::rethrow_exception(error);
        } catch (const QueryTimeoutException &) {
            return error;
        } catch (const ProviderDependencyError &wrapped) {
            error = wrapped.underlying();
        } catch (...) {
            return nullptr;
        }
    }
    return nullptr;
}

PanelTileDataState reducePanelData(const AsyncValue<PanelData> &state)
{
    PanelTileDataState out;
    out.hasError = state.hasError();
    out.showLoading = state.isLoading() && !state.isRefreshing();
    out.timeout = state.hasError() ? queryTimeoutOf(state.error()) : nullptr;
    if (const PanelData *value = state.valueOrNull())
        out.value = *value;
    return out;
}

const Family<Provider<PanelTileDataState>, PanelKey> panelTileDataProvider =
    family<PanelKey>(u"panelTileDataProvider"_s,
                     [](Ref &ref, const PanelKey &key) { return reducePanelData(ref.watch(panelDataProvider(key))); });

} // namespace korvo
