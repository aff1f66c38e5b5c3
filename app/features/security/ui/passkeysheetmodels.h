#pragma once
// The two passkey sheets: one passkey's sheet (rename, remove after a
// confirmation and a step-up) and the sheet that names a further passkey.
// Failures stay in the sheet as its error line; a sheet closes itself
// (closeRequested) once its action succeeded.

#include "ui/viewmodel/viewmodel.h"
#include "features/security/data/securitymodels.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>

namespace korvo {

class SecurityOverviewNotifier;

// What both sheets share: busy, the error line, the notifier and the clock.
class PasskeySheetBase : public ViewModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)

public:
    explicit PasskeySheetBase(QObject *parent = nullptr);

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] static QString cancelLabel();

Q_SIGNALS:
    void changed();
    // The action succeeded (or had nothing to do): the sheet closes.
    void closeRequested();

protected:
    void attached() override;
    void setBusy(bool busy);
    void setError(QString error);
    [[nodiscard]] SecurityOverviewNotifier &notifier() const;
    [[nodiscard]] QDateTime now() const;
    // The end of a sheet's action: closes the sheet after a success, else
    // leaves busy and shows the failure's sentence (none for a cancelled prompt).
    void finish(const std::exception_ptr &failure);

private:
    bool m_busy = false;
    QString m_error;
    std::function<QDateTime()> m_clock;
};

// One passkey, handed to its sheet as one value.
struct PasskeyValue {
    Q_GADGET
    QML_VALUE_TYPE(passkeyValue)
    Q_PROPERTY(QString id READ id CONSTANT)
public:
    PasskeySummary passkey;

    [[nodiscard]] QString id() const { return passkey.id; }
    bool operator==(const PasskeyValue &) const = default;
};

// `PasskeySheet`: one passkey, given when the sheet opens.
class PasskeySheetModel : public korvo::PasskeySheetBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::PasskeyValue passkey READ passkeyValue WRITE setPasskeyValue NOTIFY passkeyChanged)
    Q_PROPERTY(QString title READ title NOTIFY passkeyChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY passkeyChanged)
    // The name field starts with this.
    Q_PROPERTY(QString name READ name NOTIFY passkeyChanged)
    Q_PROPERTY(QString nameLabel READ nameLabel CONSTANT)
    Q_PROPERTY(QString removeLabel READ removeLabel CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)

public:
    explicit PasskeySheetModel(QObject *parent = nullptr);

    [[nodiscard]] PasskeyValue passkeyValue() const { return PasskeyValue{m_passkey}; }
    void setPasskeyValue(const PasskeyValue &value) { setPasskey(value.passkey); }
    void setPasskey(PasskeySummary passkey);
    [[nodiscard]] const PasskeySummary &passkey() const { return m_passkey; }

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString name() const { return m_passkey.name; }
    [[nodiscard]] static QString nameLabel();
    [[nodiscard]] static QString removeLabel();
    [[nodiscard]] static QString saveLabel();

    // `_rename`: an empty or unchanged name closes without a request.
    Q_INVOKABLE void rename(const QString &text);
    // `_remove`: confirm, step-up, delete; modals open over `context`.
    Q_INVOKABLE void remove(QQuickItem *context);

Q_SIGNALS:
    void passkeyChanged();

private:
    QCoro::Task<> runRename(QString name);
    QCoro::Task<> runRemove(QPointer<QQuickItem> context);

    PasskeySummary m_passkey;
};

// `_AddPasskeyBody`: names a further passkey after a step-up.
class AddPasskeyModel : public korvo::PasskeySheetBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString challengeId READ challengeId WRITE setChallengeId NOTIFY challengeIdChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString nameLabel READ nameLabel CONSTANT)
    Q_PROPERTY(QString createLabel READ createLabel CONSTANT)

public:
    explicit AddPasskeyModel(QObject *parent = nullptr);

    [[nodiscard]] QString challengeId() const { return m_challengeId; }
    void setChallengeId(const QString &id);
    [[nodiscard]] static QString title();
    [[nodiscard]] static QString nameLabel();
    [[nodiscard]] static QString createLabel();

    // `_create`.
    Q_INVOKABLE void create(const QString &text);

Q_SIGNALS:
    void challengeIdChanged();

private:
    QCoro::Task<> runCreate(QString name);

    QString m_challengeId;
};

} // namespace korvo

Q_DECLARE_METATYPE(korvo::PasskeySummary)
