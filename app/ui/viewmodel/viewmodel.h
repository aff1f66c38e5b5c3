#pragma once
// Base of the C++ view models that QML screens create: it finds the
// container of the engine when the QML object is complete, then calls
// attached(), where a view model reads and listens to its providers. Its
// subscriptions end with the view model.

#include "core/kernel/container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace korvo {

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

    // Runs rebuild() once on the kernel's next turn, however often it is
    // asked before then; nothing happens before the container is known or
    // after the view model is gone.
    void scheduleRebuild();
    virtual void rebuild() {}

private:
    ProviderContainer *m_container = nullptr;
    bool m_rebuildQueued = false;
    std::vector<Subscription> m_subscriptions;
};

} // namespace korvo
