#pragma once
// The Passkeys card: the demo notice, one row per passkey (each opening its
// sheet), the state row, and "Add a passkey on this device" where the
// platform has a passkey authenticator.

#include "features/security/ui/securitycardmodel.h"

namespace korvo {

class PasskeysBodyModel : public korvo::SecurityCardModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PasskeysBodyModel(QObject *parent = nullptr);

    // The QML of the sheets this card opens.
    [[nodiscard]] static QUrl passkeySheetUrl();
    [[nodiscard]] static QUrl addPasskeyUrl();

protected:
    QList<SecurityRow> rowsForState(const AsyncValue<SecurityOverview> &state) override;
    QList<SecurityRow> rowsFor(const SecurityOverview &overview) override;
    [[nodiscard]] QString loadingLabel() const override;

private:
    // The first passkey goes through the two-step set-up; later ones need a
    // step-up first and are then named in the add sheet.
    QCoro::Task<> add(SecurityOverview overview, QPointer<QQuickItem> context);
    QCoro::Task<> openPasskey(PasskeySummary passkey, QPointer<QQuickItem> context);

};

} // namespace korvo
