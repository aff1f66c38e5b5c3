#pragma once
// What the sign-in screen hands to the next sign-in screen when it drops a
// reset or invitation link from the address: the router then shows a new
// "/login" page, which takes the e-mail, the password step and the lines
// from here instead of starting blank.

#include "core/kernel/providers.h"

#include <QString>

#include <optional>

namespace korvo::auth {

struct LoginHandOver {
    QString email;
    QString notice;
    QString errorNotice;
    friend bool operator==(const LoginHandOver &, const LoginHandOver &) = default;
};

class LoginHandOverNotifier : public Notifier<std::optional<LoginHandOver>> {
public:
    std::optional<LoginHandOver> build() override { return std::nullopt; }
    void put(LoginHandOver handOver) { setState(std::move(handOver)); }
    // The hand-over, once.
    std::optional<LoginHandOver> take()
    {
        std::optional<LoginHandOver> handOver = state();
        if (handOver)
            setState(std::nullopt);
        return handOver;
    }
};

} // namespace korvo::auth

namespace korvo {

inline const NotifierProvider<auth::LoginHandOverNotifier> loginHandOverProvider(
    QStringLiteral("loginHandOverProvider"), KeepAlive);

} // namespace korvo
