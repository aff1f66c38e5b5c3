#pragma once
// The beta-access card's body: the search over the user directory and one
// row per person. Turning a switch shows the wanted value at once, sends it,
// then shows what the backend holds; a refused or failed change is told in a
// snack bar. The body keeps its overrides for its whole life; answers that
// arrive after it has gone are dropped.

#include "features/admin/state/betaaccess.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

struct BetaAccessRowItem {
    Q_GADGET
    QML_VALUE_TYPE(betaAccessRowItem)
    Q_PROPERTY(QString username MEMBER username CONSTANT)
    Q_PROPERTY(QString key READ key CONSTANT)
    // A switch; otherwise a read-only row with valueText.
    Q_PROPERTY(bool toggle MEMBER toggle CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(bool value MEMBER value CONSTANT)
    Q_PROPERTY(bool busy MEMBER busy CONSTANT)
    Q_PROPERTY(QString valueText MEMBER valueText CONSTANT)
    Q_PROPERTY(QString semanticLabel MEMBER semanticLabel CONSTANT)
public:
    QString username;
    bool toggle = false;
    QString title;
    QString subtitle;
    bool value = false;
    bool busy = false;
    QString valueText;
    QString semanticLabel;

    // "beta-access-user:<username>"
    [[nodiscard]] QString key() const { return QStringLiteral("beta-access-user:") + username; }
    [[nodiscard]] static BetaAccessRowItem of(const BetaAccessRow &row);
    bool operator==(const BetaAccessRowItem &) const = default;
};

class BetaAccessPeopleView {
    Q_GADGET
    QML_VALUE_TYPE(betaAccessPeopleView)
    Q_PROPERTY(QString query MEMBER query)
    Q_PROPERTY(bool retryShown READ retryShown)
    Q_PROPERTY(bool loadingShown READ loadingShown)
    Q_PROPERTY(bool rowsShown READ rowsShown)
    Q_PROPERTY(bool emptyShown READ emptyShown)
    Q_PROPERTY(QList<korvo::BetaAccessRowItem> rows MEMBER rows)
    Q_PROPERTY(bool capShown MEMBER capShown)
    Q_PROPERTY(QString capText MEMBER capText)
    Q_PROPERTY(QString emptyText MEMBER emptyText)
    Q_PROPERTY(QString errorText MEMBER errorText)
    Q_PROPERTY(QString errorTitle READ errorTitle CONSTANT)
    Q_PROPERTY(QString retryLabel READ retryLabel CONSTANT)
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString searchKey READ searchKey CONSTANT)
    Q_PROPERTY(QString searchClearKey READ searchClearKey CONSTANT)
public:
    QString query;
    BetaAccessListFace face = BetaAccessListFace::loading;
    QList<BetaAccessRowItem> rows;
    bool capShown = false;
    QString capText;
    QString emptyText;
    QString errorText;

    [[nodiscard]] static BetaAccessPeopleView of(const BetaAccessList &list, const QHash<QString, bool> &overrides,
                                                 const QSet<QString> &inFlight);
    [[nodiscard]] bool retryShown() const { return face == BetaAccessListFace::retry; }
    [[nodiscard]] bool loadingShown() const { return face == BetaAccessListFace::loading; }
    [[nodiscard]] bool rowsShown() const { return face == BetaAccessListFace::rows; }
    [[nodiscard]] bool emptyShown() const { return face == BetaAccessListFace::empty; }
    [[nodiscard]] static QString errorTitle() { return betaaccesstexts::loadFailedTitle; }
    [[nodiscard]] static QString retryLabel() { return betaaccesstexts::retryLabel; }
    [[nodiscard]] static QString header() { return betaaccesstexts::cardHeader; }
    [[nodiscard]] static QString caption() { return betaaccesstexts::cardCaption; }
    [[nodiscard]] static QString searchKey() { return QStringLiteral("beta-access-search"); }
    [[nodiscard]] static QString searchClearKey() { return QStringLiteral("beta-access-search-clear"); }
    bool operator==(const BetaAccessPeopleView &) const = default;
};

class BetaAccessPeopleModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::BetaAccessPeopleView state READ state NOTIFY changed)

public:
    explicit BetaAccessPeopleModel(QObject *parent = nullptr);

    [[nodiscard]] BetaAccessPeopleView state() const { return m_view; }
    [[nodiscard]] const QHash<QString, bool> &overrides() const { return m_overrides; }
    [[nodiscard]] const QSet<QString> &inFlight() const { return m_inFlight; }

    // The search field: every edit with the whole text, and its clear button.
    Q_INVOKABLE void setQuery(const QString &text);
    Q_INVOKABLE void clearQuery();
    // The retry row: the directory is read again.
    Q_INVOKABLE void retry();
    // A switch turned towards `wanted`; snack bars go to the window of
    // `context`. Does nothing while that person's change is being sent.
    Q_INVOKABLE void setBetaAccess(const QString &username, bool wanted, QQuickItem *context);

    // The flow itself, for tests that await it.
    QCoro::Task<> switchFlow(ViewAsUser person, bool wanted, QPointer<QQuickItem> context);

private:
    BetaAccessList m_list;
    BetaAccessPeopleView m_view;
    QHash<QString, bool> m_overrides;
    QSet<QString> m_inFlight;
};

} // namespace korvo
