#pragma once
// The router as the QML views see it: whether the shell shows, the
// full-window page, each branch's pages and the current branch, and the
// navigations. The app attaches its AppRouter to the engine; a RouterView
// made in QML takes that one unless C++ gives it another.

#include "branchpagesmodel.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>

class QQmlEngine;

namespace korvo::routing {

class RouterView : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool shellShown READ shellShown NOTIFY changed)
    Q_PROPERTY(bool shellCovered READ shellCovered NOTIFY changed)
    Q_PROPERTY(bool fullWindowActive READ fullWindowActive NOTIFY changed)
    Q_PROPERTY(QVariantMap fullWindowPage READ fullWindowPage NOTIFY changed)
    Q_PROPERTY(int currentBranch READ currentBranch NOTIFY changed)
    Q_PROPERTY(QString location READ location NOTIFY changed)
    Q_PROPERTY(bool canPop READ canPop NOTIFY changed)
public:
    explicit RouterView(QObject *parent = nullptr);

    // Makes `router` (not owned) the one RouterViews of `engine` follow.
    static void attachRouter(QQmlEngine *engine, AppRouter *router);
    // The router attached to the engine that made `object`; null without one.
    [[nodiscard]] static AppRouter *routerFor(const QObject *object);

    [[nodiscard]] AppRouter *router() const { return m_router; }
    void setRouter(AppRouter *router);

    [[nodiscard]] bool shellShown() const;
    // A full-window page is pushed over the shell.
    [[nodiscard]] bool shellCovered() const;
    [[nodiscard]] bool fullWindowActive() const;
    // The properties of the full-window page on top (see pageProperties);
    // empty while the shell's branch shows.
    [[nodiscard]] QVariantMap fullWindowPage() const;
    [[nodiscard]] int currentBranch() const;
    [[nodiscard]] QString location() const;
    [[nodiscard]] bool canPop() const;

    Q_INVOKABLE [[nodiscard]] korvo::routing::BranchPagesModel *branchPages(int branch) const;

    // `settingsBackTo`: the title of the section to go back to, or "".
    Q_INVOKABLE void go(const QString &location, const QString &settingsBackTo = {});
    Q_INVOKABLE void push(const QString &location, const QString &settingsBackTo = {});
    Q_INVOKABLE void pop();
    Q_INVOKABLE void goBranch(int branch, bool initialLocation);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    void sync();
    void findScreens();

    QPointer<AppRouter> m_router;
    std::shared_ptr<const ScreenRegistry> m_screens = std::make_shared<const ScreenRegistry>();
    QMetaObject::Connection m_connection;
    std::array<BranchPagesModel *, kBranchCount> m_branches{};
};

} // namespace korvo::routing
