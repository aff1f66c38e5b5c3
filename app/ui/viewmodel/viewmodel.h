#pragma once
// Base of the C++ view models that QML screens create: it finds the
// container of the engine when the QML object is complete, then calls
// attached(), where a view model reads and listens to its providers. Its
// subscriptions end with the view model. Inside a routed page that is kept
// while hidden (PageScope), the listeners that only feed the view can hold
// what they hear meanwhile, the latest of each, until the page shows again.

#include "core/kernel/container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

namespace korvo {

class PageShownWatch;

class ViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)

public:
    explicit ViewModel(QObject *parent = nullptr);
    ~ViewModel() override;

    // For view models made in C++ (tests, other view models): attaches at once.
    void attachTo(ProviderContainer &container);
    [[nodiscard]] bool isAttached() const { return m_container != nullptr; }
    [[nodiscard]] ProviderContainer &container() const;

    void classBegin() override {}
    void componentComplete() override;

protected:
    // Runs once, when the container is known.
    virtual void attached() {}
    // Keeps the subscription for the view model's life.
    void keep(Subscription subscription) { m_subscriptions.push_back(std::move(subscription)); }
    template<typename L, typename F>
    void listen(const L &source, F onChange, bool fireImmediately = false)
    {
        keep(container().listen(source, std::move(onChange), fireImmediately));
    }
    // As listen(), for a listener that only keeps what the view shows: it is
    // held while the page is hidden (heldWhileHidden).
    template<typename L, typename F>
    void listenHeld(const L &source, F onChange, bool fireImmediately = false)
    {
        keep(container().listen(source, heldWhileHidden<typename L::State>(std::move(onChange)), fireImmediately));
    }

    // Wraps a listener of values of type S: while the page is hidden the
    // latest value waits, and the listener gets it once the page shows (on
    // the next turn), unless its subscription was closed meanwhile.
    template<typename S, typename F>
    [[nodiscard]] auto heldWhileHidden(F fn)
    {
        auto held = std::make_shared<std::function<void()>>();
        std::erase_if(m_held, [](const auto &weak) { return weak.expired(); });
        m_held.push_back(held);
        return [this, held, fn = std::move(fn)](const S &value) mutable {
            if (pageHidden()) {
                *held = [fn, value]() mutable { fn(value); };
                return;
            }
            *held = nullptr;
            fn(value);
        };
    }

    // The routed page around this view model is hidden (never outside a page).
    [[nodiscard]] bool pageHidden() const;
    // The page was hidden and shows again; held listeners have been called.
    virtual void pageShown() {}

    // Runs rebuild() once on the kernel's next turn, however often it is
    // asked before then; nothing happens before the container is known or
    // after the view model is gone.
    void scheduleRebuild();
    virtual void rebuild() {}

private:
    void pageShownChanged();
    void releaseHeld();

    ProviderContainer *m_container = nullptr;
    bool m_rebuildQueued = false;
    bool m_releaseQueued = false;
    PageShownWatch *m_page = nullptr;
    // The held call of each wrapped listener, in the order they were made;
    // a listener's own copy goes with its subscription.
    std::vector<std::weak_ptr<std::function<void()>>> m_held;
    std::vector<Subscription> m_subscriptions;
};

} // namespace korvo
