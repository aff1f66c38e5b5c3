#pragma once
// Who "me" is right now: the viewed user while viewing as someone, else the
// signed-in user; none when signed out.

#include "core/kernel/providers.h"

#include <QString>

#include <optional>

namespace korvo {

struct EffectiveIdentity {
    QString email;
    std::optional<QString> name;
    QString username;

    friend bool operator==(const EffectiveIdentity &, const EffectiveIdentity &) = default;
};

// The viewed user's e-mail address and name, as the view-as start gives them
// with the session (ActingAs carries the user name and display name only).
struct ViewedContact {
    QString email;
    std::optional<QString> name;

    friend bool operator==(const ViewedContact &, const ViewedContact &) = default;
};

class ViewedContactNotifier : public Notifier<std::optional<ViewedContact>> {
public:
    std::optional<ViewedContact> build() override { return std::nullopt; }
    void set(std::optional<ViewedContact> contact) { setState(std::move(contact)); }
};

inline const NotifierProvider<ViewedContactNotifier> viewedContactProvider(QStringLiteral("viewedContactProvider"),
                                                                           KeepAlive);

// While a view-as session is active: the viewed user's e-mail, name and user
// name. Else, signed in: the user's e-mail, no name and the subject as the
// user name. Else none.
extern const Provider<std::optional<EffectiveIdentity>> effectiveIdentityProvider;

} // namespace korvo
