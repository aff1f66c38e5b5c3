#pragma once
// Base of a screen's view model: it watches the screen's one state provider
// (a family member keyed by an input, when the input changes, the member for
// the new key), rebuilds once on the next turn however many inputs and
// providers changed, and then exposes the shared status beside the typed
// state that the subclass builds from the provider's value. `changed` tells
// QML of both. The subclass keeps its inputs, actions and flows.
//
//   MyScreenModel::MyScreenModel(QObject *parent) : ScreenViewModel(parent)
//   {
//       watchState([this]() -> const auto & { return myScreenStateProvider(m_key); },
//                  [this](const MyScreenState &state) {
//                      m_view = MyScreenView::of(state, m_width);
//                      return statusOf(state.list, &MyList::isEmpty);
//                  },
//                  myErrorText);
//   }
//   void MyScreenModel::setKey(const QString &key) { ...; inputChanged(); }

#include "core/kernel/container.h"
#include "ui/viewmodel/screenstatus.h"
#include "ui/viewmodel/viewmodel.h"

#include <QtQml/qqmlregistration.h>

#include <functional>
#include <type_traits>

namespace korvo {

class ScreenViewModel : public ViewModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(korvo::ScreenStatus status READ status NOTIFY changed)

public:
    explicit ScreenViewModel(QObject *parent = nullptr);
    ~ScreenViewModel() override;

    [[nodiscard]] ScreenStatus status() const { return m_status; }

Q_SIGNALS:
    // After each rebuild: the status and the subclass's state.
    void changed();

protected:
    // `source()` gives the provider to watch (called at every rebuild, so a
    // family member follows its key); `apply(value)` builds the subclass's
    // state from the provider's value and returns the status, usually
    // statusOf(value.<what loads>, isEmpty). `errorText` words failures. A
    // provider whose build throws shows as failed and is reported.
    template<typename Source, typename Apply>
    void watchState(Source source, Apply apply, ErrorText errorText)
    {
        m_errorText = std::move(errorText);
        m_refresh = [this, source = std::move(source), apply = std::move(apply)]() mutable -> ScreenStatus {
            const auto &provider = source();
            const void *target = &provider.target();
            if (target != m_watched) {
                // The new member is watched before the old one is let go.
                m_watch = container().listen(
                    provider, [this](const auto &) { stateChanged(); }, [this](std::exception_ptr) { stateChanged(); });
                m_watched = target;
            }
            return apply(container().read(provider));
        };
    }

    template<typename T, typename Empty>
    [[nodiscard]] ScreenStatus statusOf(const AsyncValue<T> &value, Empty &&isEmpty) const
    {
        return screenStatusOf(value, std::forward<Empty>(isEmpty), m_errorText);
    }

    // An input changed: one rebuild on the next turn.
    void inputChanged() { scheduleRebuild(); }
    // Once the container is known, after the first state: where a screen
    // starts what it runs from the start (a question to the platform).
    virtual void screenAttached() {}

private:
    void attached() final;
    void rebuild() final;
    // A change that the rebuild's own read brought is in what it reads. A
    // hidden page's screen marks itself stale and rebuilds once shown.
    void stateChanged();
    void pageShown() final;

    std::function<ScreenStatus()> m_refresh;
    ErrorText m_errorText;
    const void *m_watched = nullptr;
    bool m_reading = false;
    bool m_stale = false;
    Subscription m_watch;
    ScreenStatus m_status;
};

} // namespace korvo
