/*
 * Answers connectivity checks from values a test sets and emits changes on request. A check can
 * end in three ways: at once with the stored results, at once with a stored failure, or later
 * through a promise that answerCheck() or failCheck() settles. Call holdChecks() before the check
 * that should wait; both settling calls end the hold again.
 */
#pragma once

#include "core/connectivity/connectivityservice.h"

#include <QMetaMethod>

#include <optional>

namespace korvo::testing {

// A connectivity service that tests drive: checks answer what the test set
// (or wait until it answers them), and changes are sent on demand.
class FakeConnectivityService final : public ConnectivityService {
public:
    explicit FakeConnectivityService(QList<ConnectivityResult> results = {ConnectivityResult::wifi})
        : m_results(std::move(results))
    {
    }

    // Later checks wait until answerCheck() or failCheck().
    void holdChecks() { m_hold = true; }
    void answerCheck(QList<ConnectivityResult> results)
    {
        m_results = std::move(results);
        m_hold = false;
        if (m_pending) {
            // Taken out of the member before it is answered, so a new check made by code that the
            // answer runs is not wiped afterwards.
            auto pending = std::move(*m_pending);
            m_pending.reset();
            pending.setValue(m_results);
        }
    }
    void failCheck(const QString &message)
    {
        m_hold = false;
        if (m_pending) {
            auto pending = std::move(*m_pending);
            m_pending.reset();
            pending.setError(std::make_exception_ptr(ConnectivityError(message)));
        } else {
            // With no check waiting, the message is kept and each later check fails with it.
            m_failure = message;
        }
    }
    void change(QList<ConnectivityResult> results)
    {
        // Later checks answer the same list that listeners get.
        m_results = results;
        Q_EMIT connectivityChanged(results);
    }
    void failChanges(const QString &message) { Q_EMIT connectivityFailed(message); }
    [[nodiscard]] int checks() const { return m_checks; }
    [[nodiscard]] bool hasListeners() const
    {
        return isSignalConnected(QMetaMethod::fromSignal(&ConnectivityService::connectivityChanged));
    }

    [[nodiscard]] Future<QList<ConnectivityResult>> checkConnectivity() override
    {
        ++m_checks;
        // Tested before the hold, so a stored failure answers at once even while checks are held.
        if (m_failure) {
            return Future<QList<ConnectivityResult>>::failed(std::make_exception_ptr(ConnectivityError(*m_failure)));
        }
        if (m_hold) {
            m_pending.emplace();
            return m_pending->future();
        }
        return Future<QList<ConnectivityResult>>::ready(m_results);
    }

private:
    QList<ConnectivityResult> m_results;
    std::optional<Promise<QList<ConnectivityResult>>> m_pending;
    std::optional<QString> m_failure;
    bool m_hold = false;
    int m_checks = 0;
};

} // namespace korvo::testing
