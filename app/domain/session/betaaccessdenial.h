#pragma once
// The app-wide record of a beta-access refusal: the backend answers 403 with
// a denial when someone without beta access calls it. The first denial of a
// run is kept until sign-out clears it; the router holds the user on the
// beta-access screen meanwhile.

#include "core/kernel/providers.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace korvo {

struct BetaAccessDenial {
    QString message;       // trimmed; empty when the answer had none
    QString productionUrl; // always an https address on the maker's web domain

    bool operator==(const BetaAccessDenial &other) const = default;
    [[nodiscard]] QString toString() const;
};

// Where a denial may send the user: the production web app and the only
// domain (with its subdomains) a denial's own address may point to.
struct BetaAccessSites {
    QString productionUrl;
    QString webDomain;
};

// The sites of this build.
[[nodiscard]] BetaAccessSites betaAccessSites();

// A denial for status 403 whose body, or the body's "detail" object, holds
// "error" = "beta_access_required"; else nothing.
[[nodiscard]] std::optional<BetaAccessDenial> parseBetaAccessDenial(int status, const QJsonValue &body,
                                                                    const BetaAccessSites &sites = betaAccessSites());

class BetaAccessDenialNotifier : public Notifier<std::optional<BetaAccessDenial>> {
public:
    std::optional<BetaAccessDenial> build() override { return std::nullopt; }
    // Keeps the first denial of the run.
    void deny(BetaAccessDenial denial);
    void clear() { setState(std::nullopt); }
};

inline const NotifierProvider<BetaAccessDenialNotifier> betaAccessDenialProvider(
    QStringLiteral("betaAccessDenialProvider"), KeepAlive);

} // namespace korvo
