#pragma once
// One panel of one dashboard of one site: the key of its loads, of the
// failing-panel set and of its live data.

#include <QHashFunctions>
#include <QString>

#include <tuple>

namespace korvo {

struct PanelKey {
    QString dashboardUid;
    int panelId = 0;
    QString slug;

    // "(plant-7, pumps, 4)": slug, dashboard uid, panel id.
    [[nodiscard]] QString toString() const
    {
        return u'(' + slug + QStringLiteral(", ") + dashboardUid + QStringLiteral(", ") + QString::number(panelId) + u')';
    }

    friend bool operator==(const PanelKey &, const PanelKey &) = default;
    friend bool operator<(const PanelKey &a, const PanelKey &b)
    {
        return std::tie(a.dashboardUid, a.panelId, a.slug) < std::tie(b.dashboardUid, b.panelId, b.slug);
    }
};

inline size_t qHash(const PanelKey &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.dashboardUid, key.panelId, key.slug);
}

} // namespace korvo
