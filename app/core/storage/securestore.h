#pragma once
// The secure key-value store: tokens and the device identity live here, never
// in plain files.

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace korvo {

struct SecureStoreError : std::runtime_error {
    explicit SecureStoreError(const std::string &what, int keychainError = 0)
        : std::runtime_error(what)
        , keychainError(keychainError)
    {
    }
    // QtKeychain's error of the failed job (QKeychain::Error; OtherError for
    // a keyring without a usable collection), 0 when it came from elsewhere.
    int keychainError;
};

class SecureStore {
public:
    virtual ~SecureStore() = default;
    // The value under `key`, nothing when there is none; throws SecureStoreError.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

// The desktop's secret service through QtKeychain. It has no plain-file
// fallback: without a secret service every operation fails.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("korvo"));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Runs the event loop until every write and removal under way has
    // finished, or `limit` has passed; at once when none is. Before a quick
    // exit, so that a token just written is not lost.
    static void finishPendingChanges(std::chrono::milliseconds limit);
    [[nodiscard]] static int pendingChanges();

private:
    QString m_service;
};

} // namespace korvo
