#pragma once
// The one status every loading screen shows, taken from the async value of
// what it loads: the first load, a load under way while data is shown, the
// data (or none of it), or a failure with its text. Data shown after a load
// failed is stale, and the status keeps the failure's text beside it.

#include "core/kernel/asyncvalue.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>

namespace korvo {

namespace ScreenPhaseNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(ScreenPhase)
// QML reads ScreenPhase.ScreenPhase.loading.
enum class ScreenPhase {
    loading,    // the first load, nothing to show yet
    refreshing, // a load runs while the earlier data is shown
    ready,      // data
    empty,      // data with nothing in it
    failed,     // nothing to show: the load failed
};
Q_ENUM_NS(ScreenPhase)
} // namespace ScreenPhaseNs
using ScreenPhase = ScreenPhaseNs::ScreenPhase;

class ScreenStatus {
    Q_GADGET
    QML_VALUE_TYPE(screenStatus)
    // A ScreenPhase: Qt 6.4's compiled QML cannot read an enum-typed
    // property of a value type (it throws "Type error"), so QML gets it as an
    // int and compares it with ScreenPhase.ScreenPhase values.
    Q_PROPERTY(int phase READ phaseValue)
    Q_PROPERTY(QString errorText MEMBER errorText)
    Q_PROPERTY(bool stale MEMBER stale)
    Q_PROPERTY(bool empty MEMBER empty)

public:
    ScreenPhase phase = ScreenPhase::loading;
    // Why the phase is failed, or why the data shown is stale; else empty.
    QString errorText;
    // Data is shown, and the last load failed.
    bool stale = false;
    // The data shown has nothing in it: the phase is empty, or refreshing
    // over empty data.
    bool empty = false;

    [[nodiscard]] int phaseValue() const { return int(phase); }
    friend bool operator==(const ScreenStatus &, const ScreenStatus &) = default;
};

// The sentence a screen shows for a failure, chosen by its type and code.
using ErrorText = std::function<QString(std::exception_ptr)>;

// The derivation on the shape of an async value: whether a load runs,
// whether there is data and whether it is empty, and the last failure.
[[nodiscard]] ScreenStatus screenStatusFrom(bool loading, bool hasData, bool dataEmpty, const std::exception_ptr &error,
                                            const ErrorText &errorText);

// `isEmpty(data)` (a function or a member function) tells empty data.
template<typename T, typename Empty>
[[nodiscard]] ScreenStatus screenStatusOf(const AsyncValue<T> &value, Empty &&isEmpty, const ErrorText &errorText)
{
    const auto *data = value.valueOrNull();
    const bool empty = data && std::invoke(isEmpty, *data);
    return screenStatusFrom(value.isLoading(), data != nullptr, empty, value.error(), errorText);
}

} // namespace korvo
