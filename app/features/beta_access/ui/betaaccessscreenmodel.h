#pragma once
// The beta-access screen: the address it opens follows the recorded denial;
// "Open Fernlo Korvo" hands it to the opener and says so in a snack bar when
// that fails; "Sign out" is busy until the sign-out has finished.

#include "features/beta_access/state/betaaccessscreen.h"
#include "ui/viewmodel/viewmodel.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class BetaAccessScreenModel : public korvo::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // An item of the screen: snack bars show in its window.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(bool signingOut READ signingOut NOTIFY signingOutChanged)
    Q_PROPERTY(QString address READ address NOTIFY addressChanged)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString body READ body CONSTANT)
    Q_PROPERTY(QString openLabel READ openLabel CONSTANT)
    Q_PROPERTY(QString signOutLabel READ signOutLabel CONSTANT)

public:
    explicit BetaAccessScreenModel(QObject *parent = nullptr);

    [[nodiscard]] QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    [[nodiscard]] bool signingOut() const { return m_signingOut; }
    [[nodiscard]] QString address() const { return m_address; }
    [[nodiscard]] static QString heading() { return betaaccesstexts::heading; }
    [[nodiscard]] static QString body() { return betaaccesstexts::body; }
    [[nodiscard]] static QString openLabel() { return betaaccesstexts::open; }
    [[nodiscard]] static QString signOutLabel() { return betaaccesstexts::signOut; }

    Q_INVOKABLE void open();
    // Does nothing while a sign-out runs.
    Q_INVOKABLE void signOut();

    // The flows themselves, for tests that await them.
    QCoro::Task<bool> openFlow();
    QCoro::Task<> signOutFlow();

Q_SIGNALS:
    void viewChanged();
    void signingOutChanged();
    void addressChanged();

protected:
    void attached() override;

private:
    void setSigningOut(bool signingOut);

    QPointer<QQuickItem> m_view;
    QString m_address;
    bool m_signingOut = false;
};

} // namespace korvo
