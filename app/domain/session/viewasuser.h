#pragma once
// One person of the backend's user directory (GET /admin/users), as the
// view-as picker and the beta-access list show them.

#include "domain/entities/accountstate.h"
#include "domain/entities/flrole.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

struct ViewAsUserSite {
    QString name;
    std::optional<FlRole> role; // none when "role" was not text
    QString slug;

    bool operator==(const ViewAsUserSite &other) const = default;
};

struct ViewAsUser {
    QString username;
    QString email;
    std::optional<QString> name; // trimmed; none when absent, not text or blank
    bool enabled = true;         // false only for exactly false
    bool superAdmin = false;     // true only for exactly true
    QList<ViewAsUserSite> sites;
    AccountState state = AccountState::unknown;
    std::optional<QDateTime> lastSeen;
    std::optional<QString> sub; // the subject identifier; trimmed, none when blank
    std::optional<bool> betaAccess;

    // The trimmed name when not empty, else the e-mail address.
    [[nodiscard]] QString displayName() const;

    // Lenient: missing or mistyped keys give the defaults above.
    [[nodiscard]] static ViewAsUser fromJson(const QJsonObject &json);

    bool operator==(const ViewAsUser &other) const = default;
};

// The people of a directory answer: its "users" array, elements that are not
// objects skipped; an empty list without one.
[[nodiscard]] QList<ViewAsUser> readViewAsUsers(const QJsonValue &body);

} // namespace korvo
