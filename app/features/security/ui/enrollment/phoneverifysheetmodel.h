#pragma once
// The phone verification sheet: has the backend text a code to the user's
// mobile number as soon as it shows (and again on request), then hands the
// typed code to the backend through the code entry body it owns. The view
// closes its modal with the value of closeRequested(): true once verified.

#include "ui/viewmodel/viewmodel.h"
#include "features/stepup/ui/codeentryowner.h"

#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace korvo {

class PhoneVerifySheetModel : public ViewModel, public CodeEntryOwner {
    Q_OBJECT
    QML_ELEMENT
    // The masked number the sheet was opened with; every text names it.
    Q_PROPERTY(QString masked READ masked WRITE setMasked NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    // A code went out: the code entry replaces the first form for good.
    Q_PROPERTY(bool sent READ sent NOTIFY changed)
    // Whole seconds before another code may be asked, from the send answer.
    Q_PROPERTY(int resendAfter READ resendAfterSeconds NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString sendLine READ sendLine NOTIFY changed)
    Q_PROPERTY(QString codeMessage READ codeMessage NOTIFY changed)

public:
    explicit PhoneVerifySheetModel(QObject *parent = nullptr);
    ~PhoneVerifySheetModel() override;

    [[nodiscard]] QString masked() const { return m_masked; }
    void setMasked(const QString &masked);
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] bool sent() const { return m_sent; }
    [[nodiscard]] std::chrono::seconds resendAfter() const { return m_resendAfter; }
    [[nodiscard]] int resendAfterSeconds() const { return static_cast<int>(m_resendAfter.count()); }
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] QString sendLine() const;
    [[nodiscard]] QString codeMessage() const;

    // "Send the code again" (only offered while not sending).
    Q_INVOKABLE void sendAgain();
    // "Not now": closes with false; refused while a send runs.
    Q_INVOKABLE void notNow();

    // The code entry's actions.
    QCoro::Task<> verify(QString code) override;
    QCoro::Task<std::chrono::seconds> resend() override;
    void back() override;

    // The send request, awaitable for tests.
    QCoro::Task<> send();

Q_SIGNALS:
    void changed();
    void closeRequested(bool verified);

protected:
    void attached() override;

private:
    void close(bool verified);

    QString m_masked;
    bool m_sending = true;
    bool m_sent = false;
    std::chrono::seconds m_resendAfter{0};
    QString m_errorText;
    bool m_closed = false;
};

} // namespace korvo
