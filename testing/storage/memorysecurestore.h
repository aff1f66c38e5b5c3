#pragma once
// An in-memory secure store for tests, which can fail, hang or hold its
// answers until the test lets them through.

#include "core/storage/securestore.h"

#include <qt6keychain/keychain.h>

#include <QHash>

#include <coroutine>
#include <utility>
#include <vector>

namespace korvo::testing {

class MemorySecureStore final : public SecureStore {
public:
    // Hold: each call waits until resumeHeld(), then goes on as in the mode of that moment.
    // NoLoginCollection: a Secret Service without a usable login collection
    // (gnome-keyring started on demand, nobody to create the keyring), as
    // QtKeychain reports it: every write fails with OtherError and the
    // service's message; reads find nothing, removals succeed. With
    // `failReads`, reads fail the same way.
    enum class Mode { Normal, Fail, Hang, Hold, NoLoginCollection };
    Mode mode = Mode::Normal;
    bool failReads = false;
    QHash<QString, QString> values;
    int writes = 0;
    int failedWrites = 0;
    int reads = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await gate();
        ++reads;
        if (mode == Mode::NoLoginCollection) {
            if (failReads)
                throw noLoginCollection("secure store read failed");
            co_return std::nullopt;
        }
        if (values.contains(key))
            co_return values.value(key);
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        co_await gate();
        if (mode == Mode::NoLoginCollection) {
            ++failedWrites;
            throw noLoginCollection("secure store write failed");
        }
        ++writes;
        values.insert(key, value);
    }
    QCoro::Task<> remove(QString key) override
    {
        co_await gate();
        values.remove(key);
    }

    // Lets every held call go on, oldest first.
    void resumeHeld()
    {
        const std::vector<std::coroutine_handle<>> held = std::exchange(m_held, {});
        for (const std::coroutine_handle<> handle : held)
            handle.resume();
    }

    // What KeychainSecureStore throws for a job that failed this way.
    static SecureStoreError noLoginCollection(const char *what)
    {
        return SecureStoreError(std::string(what)
                                    + ": Object does not exist at path \u201c/org/freedesktop/secrets/collection/"
                                      "login\u201d",
                                QKeychain::OtherError);
    }

private:
    // Never resumes in Hang mode; parks in Hold mode; throws in Fail mode.
    struct Gate {
        MemorySecureStore *store;
        Mode mode;
        bool await_ready() const noexcept { return mode != Mode::Hang && mode != Mode::Hold; }
        void await_suspend(std::coroutine_handle<> handle) const
        {
            if (mode == Mode::Hold)
                store->m_held.push_back(handle);
        }
        void await_resume() const
        {
            if (store->mode == Mode::Fail)
                throw SecureStoreError("secure store unavailable");
        }
    };
    Gate gate() { return Gate{this, mode}; }
    std::vector<std::coroutine_handle<>> m_held;
};

} // namespace korvo::testing
