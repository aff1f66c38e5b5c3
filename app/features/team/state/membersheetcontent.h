#pragma once
// The member sheet's cards and rows, computed from the roster entry, the
// site's on-call state, the viewer's rights and "now". The sheet's QML only
// lays them out.

#include "features/team/data/teammember.h"
#include "features/team/state/memberpills.h"
#include "features/oncall/state/oncallindex.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// What the sheet shows of a roster entry.
struct MemberSheetSubject {
    TeamMember member;
    bool canManage = false;
    bool isSelf = false;
    bool hasDuplicateRoles = false;
    QString semanticLabel;
    MemberOnCall onCall;
    QString identifier;
    std::optional<QString> address;
};

struct MemberSheetOptions {
    bool canManageCredentials = false;
    bool canManagePartner = false;
    bool describeOrigin = true;
};

// Where and when the sheet is shown, and who looks at it.
struct MemberSheetSetting {
    std::optional<QDateTime> onCallAsOf;
    bool onCallKnown = false;
    QString siteName;
    MemberSheetOptions options;
    QDateTime now;
    bool realSuperAdmin = false;
    bool acting = false;
};

// The leading icon of an action row.
enum class MemberSheetIcon { none, remove, invite, password, viewAs };

struct MemberSheetRow {
    QString key;
    QString title;
    QString value;
    QString subtitle;
    bool attention = false;
    std::optional<MemberSheetAction> action; // an action row when set
    MemberSheetIcon icon = MemberSheetIcon::none;
    bool operator==(const MemberSheetRow &) const = default;
};

struct MemberSheetCard {
    QString key; // "access", "oncall", "manage", "signin", "verification", "admin"
    QString header;
    QString caption;
    QList<MemberSheetRow> rows;
    bool operator==(const MemberSheetCard &) const = default;
};

// The cards below the identity card, top to bottom.
[[nodiscard]] QList<MemberSheetCard> memberSheetCards(const MemberSheetSubject &subject,
                                                      const MemberSheetSetting &setting);

} // namespace korvo
