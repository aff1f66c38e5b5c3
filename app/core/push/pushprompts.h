#pragma once
// The two cards that lead towards push on the alert list: the priming card
// (turn push on for this device while its permission is undecided) and the
// site push nudge (this device receives push but the user's push at the
// active site is off). Dismissals are kept in the preference store for the
// installation and never reset.
//
// What the cards need from layers above this one (the demo session, the
// active site among the alerting sites, the user's notify setup at a site)
// reaches them through the hook providers below, which start-up overrides.

#include "core/kernel/providers.h"
#include "core/push/pushservice.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

namespace korvo {

inline const QString pushPrimingDismissedKey = QStringLiteral("push_priming_dismissed");
inline const QString pushPermissionAskedKey = QStringLiteral("push_permission_asked");

// A site as the cards name it.
struct PushSite {
    QString name;
    QString slug;
    friend bool operator==(const PushSite &, const PushSite &) = default;
};

// A preference flag that only ever turns true.
class PushPreferenceFlag : public Notifier<bool> {
public:
    [[nodiscard]] bool build() override;

protected:
    explicit PushPreferenceFlag(QString key) : m_key(std::move(key)) {}
    // True at once; the write is started, not awaited.
    void setTrue();

private:
    QString m_key;
};

class PushPrimingDismissed final : public PushPreferenceFlag {
public:
    PushPrimingDismissed() : PushPreferenceFlag(pushPrimingDismissedKey) {}
    void isDismissed() { setTrue(); }
};

class PushPermissionAsked final : public PushPreferenceFlag {
public:
    PushPermissionAsked() : PushPreferenceFlag(pushPermissionAskedKey) {}
    void isAsked() { setTrue(); }
};

class PushSiteNudgeDismissed final : public PushPreferenceFlag {
public:
    explicit PushSiteNudgeDismissed(const QString &slug) : PushPreferenceFlag(keyFor(slug)) {}
    // "push_site_nudge_dismissed:" + the slug.
    [[nodiscard]] static QString keyFor(const QString &slug);
    void isDismissed() { setTrue(); }
};

extern const NotifierProvider<PushPrimingDismissed> pushPrimingDismissedProvider;
extern const NotifierProvider<PushPermissionAsked> pushPermissionAskedProvider;
extern const Family<NotifierProvider<PushSiteNudgeDismissed>, QString> pushSiteNudgeDismissedProvider;

// The latest registration outcome of this device; unknown until an attempt.
class PushRegistrationNotifier final : public Notifier<PushRegistration> {
public:
    [[nodiscard]] PushRegistration build() override { return PushRegistration::unknown; }
    void set(PushRegistration registration) { setState(registration); }
};
extern const NotifierProvider<PushRegistrationNotifier> pushRegistrationProvider;

// A refusal to show on the nudge card as it is (a notify failure's text, a
// view-as refusal's message).
class SitePushRefused : public std::runtime_error {
public:
    explicit SitePushRefused(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    [[nodiscard]] const QString &text() const { return m_text; }

private:
    QString m_text;
};

// The user's own push at a site, as the notify feature keeps it.
class SitePushSettings {
public:
    virtual ~SitePushSettings() = default;
    // False or true when the user's setup at the site is read and says so;
    // none while loading, after a failure or when the backend did not say.
    // Watches through `ref`.
    [[nodiscard]] virtual std::optional<bool> pushEnabled(Ref &ref, const QString &slug) const = 0;
    // Switches the user's push at the site on, then reads the setup again.
    // Refusals to show come as SitePushRefused.
    virtual QCoro::Task<> turnOnPush(ProviderContainer &container, QString slug) const = 0;
};

// Hooks, overridden at start-up: the demo flag, the active site when it is
// one of the sites whose alarms the user can receive, and the notify setup.
// By default: no demo, no site, no setup known.
extern const Provider<bool> pushDemoSessionProvider;
extern const Provider<std::optional<PushSite>> pushActiveAlertingSiteProvider;
extern const Provider<std::shared_ptr<const SitePushSettings>> sitePushSettingsProvider;

// True exactly for notDetermined.
[[nodiscard]] bool pushPermissionAskable(const PushService &push, PushPermission permission);

// Whether the priming card shows.
extern const Provider<bool> pushPrimingVisibleProvider;
// The site to nudge for, or none.
extern const Provider<std::optional<PushSite>> pushSiteNudgeProvider;

struct PushSiteNudgeCopy {
    QString body;
    QString title;
};
[[nodiscard]] PushSiteNudgeCopy pushSiteNudgeCopy(const QString &siteName);

// What to do when a test push did not show.
struct DisplayGuidance {
    QString title;
    QStringList steps;
};
[[nodiscard]] DisplayGuidance nativeDisplayGuidance(bool beta);

} // namespace korvo
