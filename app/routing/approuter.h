#pragma once
// The app's one router. It maps locations to pages: the five shell branches
// each keep a stack of pages, and the full-window screens (sign-in, splash,
// beta access, what's new, unknown locations) are shown over or instead of
// the shell. Every navigation passes the redirect, read through the
// environment. Pure logic: the QML views follow it through RouterView.

#include "routing/routeresolver.h"
#include "routing/routerenvironment.h"

#include <QObject>

#include <array>
#include <memory>

namespace korvo::routing {

// One shown page: its location, the route it matched and its arguments. The
// id stays while the page is kept, so views keep the page's screen.
struct RoutePage {
    quint64 id = 0;
    QString location;
    RouteMatch match;
    RouteArguments arguments;
};

class AppRouter : public QObject {
    Q_OBJECT
public:
    // Reads the settings registry once and starts at "/", which the redirect
    // then moves.
    explicit AppRouter(std::unique_ptr<RouterEnvironment> environment, QObject *parent = nullptr);
    ~AppRouter() override;

    // The location shown: the top full-window page's, else the top page of
    // the current branch.
    [[nodiscard]] QString location() const { return m_location; }
    [[nodiscard]] int currentBranch() const { return m_currentBranch; }
    // The shell is shown (possibly under a pushed full-window page).
    [[nodiscard]] bool shellShown() const { return !m_fullWindowBase.has_value(); }
    // A full-window page is pushed over the shell: the shell stays but takes
    // no input and pauses until the page goes.
    [[nodiscard]] bool shellCovered() const { return shellShown() && !m_overlays.isEmpty(); }
    // The full-window page on top of everything, or null when the shell's
    // branch is what shows.
    [[nodiscard]] const RoutePage *fullWindowPage() const;
    [[nodiscard]] const QList<RoutePage> &branchStack(int branch) const;
    [[nodiscard]] bool canPop() const;
    // Whether `location` is one of the app's own: a path from the root that
    // a route names (before any redirect).
    [[nodiscard]] bool namesRoute(const QString &location) const;

    // Replaces what is shown with the pages `location` names. A branch
    // location selects that branch and sets its stack; the other branches
    // keep theirs. A full-window location replaces the shell.
    void go(const QString &location, const std::optional<SettingsBackTo> &extra = std::nullopt);
    // Puts the page of `location` on top: a full-window page over everything,
    // a branch page on that branch's stack. A redirected push is a go.
    void push(const QString &location, const std::optional<SettingsBackTo> &extra = std::nullopt);
    void pop();
    // Opens `branch` at its root when `initialLocation` is set or it has no
    // pages, else where it was left (through the redirect).
    void goBranch(int branch, bool initialLocation);
    // Runs the redirect again on the current location.
    void refresh();

Q_SIGNALS:
    // After every change of what is shown.
    void changed();

private:
    enum class Mode { go, push };
    [[nodiscard]] Resolution resolve(const QString &location);
    void apply(const Resolution &resolution, Mode mode, const std::optional<SettingsBackTo> &extra);
    [[nodiscard]] QList<RoutePage> pagesFor(const Resolution &resolution, const QList<RoutePage> &kept,
                                            const std::optional<SettingsBackTo> &extra);
    [[nodiscard]] RoutePage page(const RouteMatch &match, const QString &location,
                                 const std::optional<SettingsBackTo> &extra);
    [[nodiscard]] QString topLocation() const;
    void finish();

    std::unique_ptr<RouterEnvironment> m_environment;
    RouteTable m_table;
    std::array<QList<RoutePage>, kBranchCount> m_branches;
    int m_currentBranch = 0;
    std::optional<RoutePage> m_fullWindowBase; // set while the shell is replaced
    QList<RoutePage> m_overlays;               // pushed full-window pages
    QString m_location;
    quint64 m_nextPageId = 1;
    bool m_resolving = false;
    bool m_refreshPending = false;
};

} // namespace korvo::routing
