#pragma once
// An in-memory secure store for tests, which can fail or hang on demand.

#include "core/storage/securestore.h"

#include <QHash>

#include <coroutine>

namespace korvo::testing {

class MemorySecureStore final : public SecureStore {
public:
    enum class Mode { Normal, Fail, Hang };
    Mode mode = Mode::Normal;
    QHash<QString, QString> values;
    int writes = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await gate();
        if (values.contains(key))
            co_return values.value(key);
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        co_await gate();
        ++writes;
        values.insert(key, value);
    }
    QCoro::Task<> remove(QString key) override
    {
        co_await gate();
        values.remove(key);
    }

private:
    // Never resumes in Hang mode; throws in Fail mode.
    struct Gate {
        Mode mode;
        bool await_ready() const noexcept { return mode != Mode::Hang; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const
        {
            if (mode == Mode::Fail)
                throw SecureStoreError("secure store unavailable");
        }
    };
    Gate gate() const { return Gate{mode}; }
};

} // namespace korvo::testing
