#pragma once
// The root view's state: the one place where outside events (deep links,
// push and toast routes, clicks on the app's notifications, sign-in changes,
// the app returning to the foreground) become navigation or background work.
// It also gives the root view the theme and motion choices.

#include "core/push/pushstream.h"
#include "ui/viewmodel/viewmodel.h"
#include "design_system/components/status/korvoclock.h"
#include "design_system/tokens/appearancemode.h"
#include "domain/entities/authstate.h"

#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace korvo {

namespace routing {
class AppRouter;
}
struct NavigationTarget;
class DevLocationFeed;

class RootViewModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::AppearanceModeNs::AppearanceMode appearance READ appearance NOTIFY themeChanged)
    Q_PROPERTY(bool wallMount READ wallMount NOTIFY themeChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString reportBoundaryKey READ reportBoundaryKey NOTIFY themeChanged)
    // The clock every age and countdown on screen reads.
    Q_PROPERTY(korvo::ds::NowSource *clock READ clock NOTIFY themeChanged)

public:
    explicit RootViewModel(QObject *parent = nullptr);
    ~RootViewModel() override;

    [[nodiscard]] ds::AppearanceMode appearance() const { return m_appearance; }
    [[nodiscard]] bool wallMount() const { return m_wallMount; }
    [[nodiscard]] bool reduceMotion() const { return m_reduceMotion; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString reportBoundaryKey() const { return m_reportBoundaryKey; }
    [[nodiscard]] ds::NowSource *clock() const { return m_clock; }

    // A site named by the target becomes the current and stored site; then
    // the router goes to the target's location.
    void navigateToTarget(const NavigationTarget &target);
    // The app came back to the foreground.
    void onResumeForPush();

Q_SIGNALS:
    void themeChanged();
    void reduceMotionChanged();
    // Where the user is changed: the location shown or the active site. The
    // full-screen recorder belongs to the place it was opened on and closes.
    void placeChanged();

protected:
    void attached() override;

private:
    void onSession(const std::optional<AuthState> &previous, const std::optional<AuthState> &next);
    // The window whose state is the app's lifecycle (the root view's).
    void followWindow(QWindow *window);
    // Sets whether the window is shown, and the lifecycle from the
    // application state and the window; a change to resumed is the app's
    // return.
    void followLifecycle();
    void afterSignIn();
    void followDevLocations();

    std::shared_ptr<routing::AppRouter> m_router;
    DevLocationFeed *m_devLocations = nullptr;
    int m_devLocationCount = 0;
    QString m_placeLocation;
    std::optional<QString> m_placeSite;
    std::vector<PushSubscription> m_pushSubscriptions;
    ds::AppearanceMode m_appearance = ds::AppearanceMode::dark;
    bool m_wallMount = false;
    bool m_reduceMotion = false;
    QString m_reportBoundaryKey;
    ds::NowSource *m_clock = nullptr;
    Qt::ApplicationState m_appState = Qt::ApplicationActive;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_windowConnection;
    // Until the window was shown once it counts as shown: a window that
    // has not appeared yet is no app gone to the background.
    bool m_windowSeen = false;
};

} // namespace korvo
