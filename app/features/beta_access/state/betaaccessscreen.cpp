/*
 * Chooses the address the beta-access screen opens and opens it through a replaceable opener. A
 * bad address, an empty opener, a refusal and an exception all come back as false.
 */
#include "features/beta_access/state/betaaccessscreen.h"

#include <QDesktopServices>

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<BetaAccessOpener> betaAccessOpenProvider(
    u"betaAccessOpenProvider"_s,
    [](Ref &) -> BetaAccessOpener {
        // Captures nothing: captures live in the closure, not in the coroutine's frame, and could
        // be gone after a suspension.
        return [](QUrl url) -> QCoro::Task<bool> { co_return QDesktopServices::openUrl(url); };
    },
    KeepAlive);

QString betaAccessTarget(const std::optional<BetaAccessDenial> &denial, const BetaAccessSites &sites)
{
    if (denial && !denial->productionUrl.isEmpty())
        return denial->productionUrl;
    return sites.productionUrl;
}

const Provider<QString> betaAccessTargetProvider(u"betaAccessTargetProvider"_s, [](Ref &ref) {
    return betaAccessTarget(ref.watch(betaAccessDenialProvider));
});

QCoro::Task<bool> openBetaAccessTarget(BetaAccessOpener opener, QString address)
{
    try {
        const QUrl url(address, QUrl::StrictMode);
        // A relative address such as "app/home" can parse as valid, so it is tested separately.
        if (!opener || !url.isValid() || url.isRelative())
            co_return false;
        const bool opened = co_await opener(url);
        co_return opened;
    } catch (...) {
        co_return false;
    }
}

} // namespace korvo
