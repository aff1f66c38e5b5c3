#pragma once
// The backend refused the signed-in profile because the account has no beta
// access; carries the denial for the beta-access screen.

#include "domain/session/betaaccessdenial.h"

#include <exception>

namespace korvo {

class BetaAccessRequiredException : public std::exception {
public:
    explicit BetaAccessRequiredException(BetaAccessDenial denial)
        : m_denial(std::move(denial))
    {
    }
    [[nodiscard]] const BetaAccessDenial &denial() const { return m_denial; }
    [[nodiscard]] const char *what() const noexcept override { return "BetaAccessRequiredException"; }

private:
    BetaAccessDenial m_denial;
};

} // namespace korvo
