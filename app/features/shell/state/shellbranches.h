#pragma once
// The shell's destinations and its memory of which site each branch was last
// shown for: switching sites marks the branches shown for another site stale,
// and a stale branch opens at its root.

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace korvo {

struct ShellDestination {
    int branch = 0;
    QString label;
    int icon = 0; // icon-font code point
    bool showsBadge = false;
    bool operator==(const ShellDestination &) const = default;
};

inline constexpr int shellBranchCount = 5;

// Overview, Dashboards, Alerts, Team (only when the user may manage the
// site's people) and Settings; branch indexes stay fixed.
[[nodiscard]] QList<ShellDestination> tabsFor(bool canManageTeam);
// The position of the first destination of `branch`, else 0.
[[nodiscard]] int selectedPosition(const QList<ShellDestination> &destinations, int branch);

class ShellBranchTracker {
public:
    explicit ShellBranchTracker(std::optional<QString> currentSlug = std::nullopt);

    // The user landed on `branch` while `slug` is active.
    void onLanded(const std::optional<QString> &slug, int branch);
    // The active site changed.
    void onSiteChanged(const std::optional<QString> &slug);
    // Whether opening `branch` from the navigation goes to its root: a second
    // tap on the current branch, or a stale branch (whose mark it clears).
    [[nodiscard]] bool openAtRoot(int branch, int currentBranch);

    [[nodiscard]] bool isStale(int branch) const { return m_stale.contains(branch); }
    [[nodiscard]] std::optional<QString> currentSlug() const { return m_currentSlug; }

private:
    QSet<int> m_stale;
    QMap<int, QString> m_branchSites;
    std::optional<QString> m_currentSlug;
};

} // namespace korvo
