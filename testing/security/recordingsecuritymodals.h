/*
 * Gives tests a SecurityModals whose callbacks write their arguments into this object's lists and
 * then answer from its scripted fields. modals() builds the callbacks, and those that return an
 * answer hand over to the static coroutines below. Nothing is shown and no user is waited for;
 * only a scripted verify can make an answer wait.
 */
#pragma once
// The security cards' dialogs, sheets and snack bars for tests: each records
// what it was asked and answers at once, as scripted.

#include "features/security/ui/securitymodals.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>

namespace korvo::testing {

struct RecordingSecurityModals {
    QList<modal::KorvoConfirmSpec> confirms;
    // Read at each confirmation, so a test can change it between two dialogs.
    bool confirmAnswer = true;
    QStringList stepUpTitles;
    // The step-up sheet's stand-in; without it the sheet is dismissed.
    std::function<QCoro::Task<std::optional<StepUpResult>>(StepUpChallenge)> verify;
    QStringList snackBars;
    QList<bool> enrollments; // startAtPasskey of each
    QStringList phoneChecks; // the masked number of each
    // Called for each check after the number is recorded. It must not be set empty: unlike verify,
    // it is called without a test.
    std::function<bool()> phoneAnswer = [] { return false; };
    QList<QPair<QUrl, QVariantMap>> sheets;

    // Modals that record into this object, which must outlive them.
    [[nodiscard]] std::shared_ptr<const SecurityModals> modals()
    {
        // Each call makes a new set of callbacks, but all sets record into the same lists.
        auto made = std::make_shared<SecurityModals>();
        made->confirm = [this](QQuickItem *, modal::KorvoConfirmSpec spec) { return confirm(this, std::move(spec)); };
        made->stepUp = [this](QQuickItem *, StepUpChallenge challenge, QString title) {
            return stepUp(this, std::move(challenge), std::move(title));
        };
        made->snackBar = [this](QQuickItem *, QString text) { snackBars.append(text); };
        made->enrollment = [this](QQuickItem *, bool startAtPasskey) { return enroll(this, startAtPasskey); };
        made->phoneVerify = [this](QQuickItem *, QString masked) { return phone(this, std::move(masked)); };
        made->sheet = [this](QQuickItem *, QUrl url, QVariantMap properties) {
            return sheet(this, std::move(url), std::move(properties));
        };
        return made;
    }

private:
    // The coroutines are static and take the recorder as a parameter: parameters are copied into
    // the coroutine frame, so a suspended task doesn't depend on the lambda that started it.
    static QCoro::Task<bool> confirm(RecordingSecurityModals *self, modal::KorvoConfirmSpec spec)
    {
        self->confirms.append(spec);
        co_return self->confirmAnswer;
    }
    static QCoro::Task<std::optional<StepUpResult>> stepUp(RecordingSecurityModals *self, StepUpChallenge challenge,
                                                           QString title)
    {
        // Recorded before verify is looked at, so a dismissed sheet also leaves its title.
        self->stepUpTitles.append(title);
        if (!self->verify)
            co_return std::nullopt;
        auto verifying = self->verify(std::move(challenge));
        std::optional<StepUpResult> result = co_await verifying;
        co_return result;
    }
    static QCoro::Task<bool> enroll(RecordingSecurityModals *self, bool startAtPasskey)
    {
        self->enrollments.append(startAtPasskey);
        // Enrollment can't be scripted to succeed; it ends as not completed.
        co_return false;
    }
    static QCoro::Task<bool> phone(RecordingSecurityModals *self, QString masked)
    {
        self->phoneChecks.append(masked);
        co_return self->phoneAnswer();
    }
    static QCoro::Task<std::optional<QVariant>> sheet(RecordingSecurityModals *self, QUrl url, QVariantMap properties)
    {
        self->sheets.append({url, properties});
        // No value, as for a sheet closed without a result.
        co_return std::nullopt;
    }
};

} // namespace korvo::testing
