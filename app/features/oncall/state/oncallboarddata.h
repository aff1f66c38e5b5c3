#pragma once
// The on-call board of a site as shared state, the user's on-call rights
// there, and the one door every on-call change goes through: the view-as
// gate, the write, then a fresh read of the board. A failed read is the
// unknown board, never an error state.

#include "core/kernel/providers.h"
#include "domain/entities/flclaims.h"
#include "features/oncall/data/oncallboard.h"
#include "features/oncall/data/tolvanoncallboardclient.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace korvo {

// Over the watched backend client: made anew with it.
extern const Provider<std::shared_ptr<TolvanOnCallBoardClient>> tolvanOnCallBoardClientProvider;

// One change of the board: one write of the board client for the site.
using OnCallChange = std::function<QCoro::Task<>(std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId)>;

class OnCallBoardData : public AsyncNotifier<OnCallBoard> {
public:
    explicit OnCallBoardData(QString siteId)
        : m_siteId(std::move(siteId))
    {
    }

    QCoro::Task<OnCallBoard> build() override;
    // Loading, then the board read anew. Of overlapping reloads the newest
    // one's answer stays; an overtaken one completes without publishing.
    QCoro::Task<> reload();
    // The view-as gate, the change, then reload(). A failed change is
    // thrown unchanged and leaves the board as it was.
    QCoro::Task<> apply(OnCallChange change);

    [[nodiscard]] const QString &siteId() const { return m_siteId; }

private:
    QString m_siteId;
};

// Keyed by site id; disposed when unwatched; no automatic retry. Rebuilt for
// a new effective identity.
extern const Family<AsyncNotifierProvider<OnCallBoardData>, QString> onCallBoardDataProvider;

struct OnCallRights {
    bool canEditChain = false; // the escalation chain
    bool canManage = false;    // schedules, cover and rotations
    bool canRead = false;
    bool operator==(const OnCallRights &) const = default;
};

// From the effective claims: manager reads and manages, client admin (and a
// super admin) edits the chain too; none for an operator or no role.
[[nodiscard]] OnCallRights onCallRightsFor(const std::optional<FlClaims> &claims, const QString &siteId);

extern const Family<Provider<OnCallRights>, QString> onCallRightsProvider;

// Whether the board view's collapsible lists start open: false.
extern const Provider<bool> onCallListsOpenByDefaultProvider;

} // namespace korvo
