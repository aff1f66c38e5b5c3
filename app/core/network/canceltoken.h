#pragma once
// Lets a caller abandon a request: cancelling aborts the transfer under way
// and cuts a retry pause short. Copies share one state.

#include <QString>

#include <functional>
#include <memory>

namespace korvo {

class CancelToken {
public:
    CancelToken();

    // Unregisters its callback when destroyed.
    class Registration {
    public:
        Registration() = default;
        Registration(std::weak_ptr<void> state, quint64 id);
        Registration(Registration &&other) noexcept;
        Registration &operator=(Registration &&other) noexcept;
        Registration(const Registration &) = delete;
        Registration &operator=(const Registration &) = delete;
        ~Registration();

    private:
        std::weak_ptr<void> m_state;
        quint64 m_id = 0;
    };

    // The first call wins; later ones change nothing.
    void cancel(const QString &reason = {});
    [[nodiscard]] bool isCancelled() const;
    [[nodiscard]] QString reason() const;
    // Calls `fn` once on cancellation (at once when already cancelled, and
    // then the registration is empty).
    [[nodiscard]] Registration onCancel(std::function<void()> fn) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace korvo
