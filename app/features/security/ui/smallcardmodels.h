#pragma once
// The two small cards: "Email codes" (the address codes can always go to)
// and "Sign in with passkey" (the switch that lets the app sign in with a
// passkey at start).

#include "features/security/ui/securitycardmodel.h"

namespace korvo {

class EmailCodesBodyModel : public korvo::SecurityCardModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit EmailCodesBodyModel(QObject *parent = nullptr);

protected:
    QList<SecurityRow> rowsFor(const SecurityOverview &overview) override;
};

class PasskeyLoginBodyModel : public korvo::SecurityCardModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    explicit PasskeyLoginBodyModel(QObject *parent = nullptr);

    [[nodiscard]] bool saving() const { return m_saving; }

Q_SIGNALS:
    void savingChanged();

protected:
    QList<SecurityRow> rowsFor(const SecurityOverview &overview) override;

private:
    // `_set`: saves the switch's new value; a failure shows in a snack bar.
    QCoro::Task<> set(bool enabled, QPointer<QQuickItem> context);
    void setSaving(bool saving);

    bool m_saving = false;
};

} // namespace korvo
