/*
 * Turns four facts about an async value into the one status a screen shows: whether data exists
 * decides first, and loading and failure only then shade it.
 */
#include "ui/viewmodel/screenstatus.h"

namespace korvo {

ScreenStatus screenStatusFrom(bool loading, bool hasData, bool dataEmpty, const std::exception_ptr &error,
                              const ErrorText &errorText)
{
    ScreenStatus status;
    // An empty errorText is skipped, because calling an empty std::function throws.
    const QString text = error && errorText ? errorText(error) : QString();
    if (!hasData) {
        // A failure stays until an answer replaces it, also while "Try
        // again" loads.
        status.phase = error ? ScreenPhase::failed : ScreenPhase::loading;
        status.errorText = text;
        return status;
    }
    status.phase = loading ? ScreenPhase::refreshing : dataEmpty ? ScreenPhase::empty : ScreenPhase::ready;
    status.empty = dataEmpty;
    status.stale = error != nullptr;
    status.errorText = text;
    return status;
}

} // namespace korvo

#include "moc_screenstatus.cpp"
