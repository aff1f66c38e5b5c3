#pragma once
// The on-call board view for QML: which state it shows (no right, loading,
// unknown, the board), the section header's title, stamp and read dot, and
// the busy state that every board write of the view shares. Writes start
// here: run() is the write loop, retry() the unknown card's "Try again".

#include "features/team/state/oncallboardview.h"
#include "ui/viewmodel/viewmodel.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace korvo::teamui {

// One board write: the client, the site id and the two confirmation flags.
using OnCallWrite = std::function<QCoro::Task<>(std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId,
                                                bool confirm, bool confirmHandoff)>;

class OnCallBoardViewModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString siteId READ siteId WRITE setSiteId NOTIFY inputsChanged)
    Q_PROPERTY(QString siteName READ siteName WRITE setSiteName NOTIFY inputsChanged)
    // 0: On call, 1: Escalation.
    Q_PROPERTY(int section READ section WRITE setSection NOTIFY inputsChanged)
    // The item whose window shows dialogs and snack bars.
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY inputsChanged)

    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(QString cardTitle READ cardTitle NOTIFY changed)
    Q_PROPERTY(QString cardSubtitle READ cardSubtitle NOTIFY changed)
    Q_PROPERTY(QString retryLabel READ retryLabel CONSTANT)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY changed)
    Q_PROPERTY(QString stamp READ stamp NOTIFY changed)
    // 0: no dot, 1: fresh, 2: stale.
    Q_PROPERTY(int readDot READ readDot NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    enum class State { noRight, loading, unknown, board };
    Q_ENUM(State)

    explicit OnCallBoardViewModel(QObject *parent = nullptr);
    ~OnCallBoardViewModel() override;

    [[nodiscard]] QString siteId() const { return m_siteId; }
    void setSiteId(const QString &siteId);
    [[nodiscard]] QString siteName() const { return m_siteName; }
    void setSiteName(const QString &siteName);
    [[nodiscard]] int section() const { return int(m_section); }
    void setSection(int section);
    [[nodiscard]] QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QString cardTitle() const { return m_cardTitle; }
    [[nodiscard]] QString cardSubtitle() const { return m_cardSubtitle; }
    [[nodiscard]] QString retryLabel() const { return onCallTryAgainLabel(); }
    [[nodiscard]] QString headerTitle() const { return m_headerTitle; }
    [[nodiscard]] QString stamp() const { return m_stamp; }
    [[nodiscard]] int readDot() const { return int(m_readDot); }
    [[nodiscard]] bool busy() const { return m_busy; }

    // The unknown card's "Try again": the board read anew.
    Q_INVOKABLE void retry();

    // The write loop of the view: returns at once while busy; else busy
    // until the write ends, its outcome in one snack bar of the context's
    // window. A failure that is neither a refusal nor an AppException
    // propagates.
    QCoro::Task<> run(QString confirmLabel, OnCallWrite write, QString successText);

Q_SIGNALS:
    void inputsChanged();
    void changed();
    void busyChanged();

protected:
    void attached() override;

private:
    void scheduleUpdate();
    void update();
    void watchSite();
    void setBusy(bool busy);

    QString m_siteId;
    QString m_siteName;
    OnCallSection m_section = OnCallSection::onCall;
    QPointer<QQuickItem> m_context;
    bool m_updateQueued = false;
    std::optional<QString> m_watched;
    std::vector<Subscription> m_siteSubscriptions;

    State m_state = State::loading;
    QString m_cardTitle;
    QString m_cardSubtitle;
    QString m_headerTitle;
    QString m_stamp;
    OnCallReadDot m_readDot = OnCallReadDot::none;
    bool m_busy = false;
    // Outlives the view model, so a write that ends after it can tell.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace korvo::teamui
