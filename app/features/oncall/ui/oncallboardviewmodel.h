#pragma once
// The on-call board view for QML: the board's state of the site
// (onCallBoardStateProvider) as the shared status and one typed content for
// its section (the managers' card, the unknown card, the section header's
// title, stamp and read dot, the board and rights the sections draw from),
// and the busy state that every board write of the view shares. Writes start
// here: run() is the write loop, retry() the unknown card's "Try again".

#include "features/oncall/state/oncallboardstate.h"
#include "features/oncall/state/oncallboardview.h"
#include "features/oncall/state/oncalldependents.h"
#include "features/oncall/ui/oncallboardcontent.h"
#include "features/oncall/ui/oncallviewtexts.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QVariantMap>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace korvo::teamui {

// One board write: the client, the site id and the two confirmation flags.
using OnCallWrite = std::function<QCoro::Task<>(std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId,
                                                bool confirm, bool confirmHandoff)>;

// One deletion: the client and the site id.
using OnCallDeleteWrite = std::function<QCoro::Task<>(std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId)>;

// What OnCallDeleteRow shows of a Deletable.
[[nodiscard]] DeleteRowFields deleteRowFields(const Deletable &deletable);

class OnCallBoardViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString siteId READ siteId WRITE setSiteId NOTIFY inputsChanged)
    Q_PROPERTY(QString siteName READ siteName WRITE setSiteName NOTIFY inputsChanged)
    // 0: On call, 1: Escalation.
    Q_PROPERTY(int section READ section WRITE setSection NOTIFY inputsChanged)
    // The item whose window shows dialogs and snack bars.
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY inputsChanged)

    Q_PROPERTY(korvo::teamui::OnCallBoardContent state READ state NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // A KorvoFormFactor, set by the host from its width.
    Q_PROPERTY(int formFactor READ formFactor WRITE setFormFactor NOTIFY formFactorChanged)
    // The view's open lists, kept for the life of the view.
    Q_PROPERTY(bool weekOpen READ weekOpen WRITE setWeekOpen NOTIFY openListsChanged)
    Q_PROPERTY(bool coverageOpen READ coverageOpen WRITE setCoverageOpen NOTIFY openListsChanged)

public:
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

    [[nodiscard]] OnCallBoardContent state() const { return m_content; }
    [[nodiscard]] bool busy() const { return m_busy; }
    // The board shown, if any.
    [[nodiscard]] const std::optional<OnCallBoard> &currentBoard() const { return m_content.board; }
    // The clock read now, for an action that starts; the content holds the
    // reading of its last build.
    [[nodiscard]] QDateTime now() const;
    [[nodiscard]] bool canEditChain() const { return m_content.canEditChain; }
    [[nodiscard]] bool canManage() const { return m_content.canManage; }
    [[nodiscard]] int formFactor() const { return m_formFactor; }
    void setFormFactor(int formFactor);
    [[nodiscard]] bool weekOpen() const { return m_weekOpen; }
    void setWeekOpen(bool open);
    [[nodiscard]] bool coverageOpen() const { return m_coverageOpen; }
    void setCoverageOpen(bool open);
    // Whether the schedule's shift list is open, and its toggle.
    Q_INVOKABLE [[nodiscard]] bool shiftListOpen(const QString &scheduleId) const;
    Q_INVOKABLE void setShiftListOpen(const QString &scheduleId, bool open);

    // A card a jump can scroll to, under a key such as "schedule:<id>" or
    // "policy:<id>"; the latest item for a key counts.
    Q_INVOKABLE void registerAnchor(const QString &key, QQuickItem *item);
    // The mounted card of a key, or null.
    [[nodiscard]] QQuickItem *anchorItem(const QString &key) const;

    // Brings the card of `anchorKey` into view: here when `section` is this
    // view's section, else after the router has shown the other section (the
    // jump waits as the pending jump, at most 10 frames once that one shows).
    void jump(OnCallSection section, const QString &anchorKey);
    [[nodiscard]] const std::optional<OnCallJump> &pendingJump() const { return m_pendingJump; }

    // The unknown card's "Try again": the board read anew.
    Q_INVOKABLE void retry();

    // The write loop of the view: returns at once while busy; else busy
    // until the write ends, its outcome in one snack bar of the context's
    // window. A failure that is neither a refusal nor an AppException
    // propagates.
    QCoro::Task<> run(QString confirmLabel, OnCallWrite write, QString successText);

    // The deletion flow of an object that others may depend on: the demo
    // refusal, nothing without a Deletable, the can't-delete sheet at once
    // when blocked, else the "Delete" confirmation and one write, its
    // outcome in one snack bar ("<name> deleted").
    // The cover flow marks the view busy the same way while it writes.
    void setBusy(bool busy);
    // False once the view model is gone: for flows that outlive it.
    [[nodiscard]] std::shared_ptr<bool> aliveFlag() const { return m_alive; }

    QCoro::Task<> deleteObject(QPointer<QQuickItem> context, std::optional<Deletable> deletable, QString name,
                               QString confirmTitle, OnCallDeleteWrite write);

Q_SIGNALS:
    void inputsChanged();
    void busyChanged();
    void formFactorChanged();
    void openListsChanged();

private:
    // The content of `state` for the current inputs.
    ScreenStatus apply(const OnCallBoardState &state);
    // The can't-delete sheet for what `blockers` name.
    QCoro::Task<> showCantDelete(QPointer<QQuickItem> context, QList<DeleteBlocker> blockers, QString title);
    void seedOpenShiftLists();
    // One pending-jump check after the next frame; `framesLeft` counts it.
    void attemptPendingJump(int framesLeft);
    void afterNextFrame(std::function<void()> then);

    QString m_siteId;
    QString m_siteName;
    OnCallSection m_section = OnCallSection::onCall;
    QPointer<QQuickItem> m_context;

    OnCallBoardContent m_content;
    bool m_busy = false;
    int m_formFactor = 0;
    bool m_weekOpen = false;
    bool m_coverageOpen = false;
    QSet<QString> m_openShiftLists;
    QHash<QString, QPointer<QQuickItem>> m_anchors;
    std::optional<OnCallJump> m_pendingJump;
    // Tells a queued check whether the jump it was queued for was replaced.
    quint64 m_pendingJumpSerial = 0;
    bool m_jumpAttemptQueued = false;
    // Read once, at the first state: later changes do not reach a mounted view.
    std::optional<bool> m_listsOpenByDefault;
    QSet<QString> m_seenSchedules;
    // Outlives the view model, so a write that ends after it can tell.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace korvo::teamui
