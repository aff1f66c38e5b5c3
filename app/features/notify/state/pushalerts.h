#pragma once
// The "Push alerts" card of the notifications section and the section's
// status line: whether alert push really works on this device, what is wrong
// when it does not, and what a tap on the card's row does about it. Pure
// builders over their inputs, and the providers that join them.

#include "core/kernel/providers.h"
#include "core/push/pushpermission.h"
#include "core/push/pushservice.h"
#include "routing/settingssection.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvo {

// What the card and the summary read.
struct PushAlertsInputs {
    bool demo = false;
    std::optional<PushUnsupportedReason> unsupported;
    AsyncValue<PushPermission> permission = AsyncValue<PushPermission>::loading();
    PushRegistration registration = PushRegistration::unknown;
    // The active mute end (the card) or the stored end (the summary, checked against `now`).
    std::optional<QDateTime> muteEnd;
    QDateTime now;
    bool confirmed = false;
    // The single alerting site's name and its own push there: none unless
    // there is exactly one site and its setup is loaded and says so.
    std::optional<QString> singleSiteName;
    std::optional<bool> singleSitePushOn;
    bool browser = false;
    friend bool operator==(const PushAlertsInputs &, const PushAlertsInputs &) = default;
};

// The section's status line, first match wins.
[[nodiscard]] SettingsSummary notificationsSummary(const PushAlertsInputs &inputs);

// What a tap on the card's row starts.
enum class PushAlertsTap { none, enable, openSettings, registerDevice };

// The card's one row (and, for a registered device, the place of the test-push row under it).
struct PushAlertsRowFace {
    QString title;
    QString subtitle;
    QString value;
    bool attention = false;
    bool loading = false;        // a small spinner at the row's end
    bool warningTrailing = false; // a warning glyph at the row's end
    char32_t leadingIcon = 0;    // 0: none
    bool navigate = false;       // drawn with a chevron
    PushAlertsTap tap = PushAlertsTap::none;
    QString semanticLabel;       // empty: the row's own
    bool testPushSlot = false;   // the test-push row follows, after a divider
    friend bool operator==(const PushAlertsRowFace &, const PushAlertsRowFace &) = default;
};
[[nodiscard]] PushAlertsRowFace pushAlertsFace(const PushAlertsInputs &inputs);

// The subtitle of the not-receiving row for a registration outcome.
[[nodiscard]] QString notReceivingSubtitle(PushRegistration registration, bool browser);

// The section's summary: reads the clock once per computation and does not tick.
extern const Provider<SettingsSummary> notificationsSummaryProvider;
// The inputs of the card, with the ticking active mute.
extern const Provider<PushAlertsInputs> pushAlertsInputsProvider;
// Push is supported and the session is not the shared demo.
extern const Provider<bool> quietTimeVisibleProvider;
// "Mute for a while" while no mute is active; "Un-mute notifications" while one is.
extern const Provider<bool> muteActionVisibleProvider;
extern const Provider<bool> unmuteActionVisibleProvider;
// Declared blocks that never show.
extern const Provider<bool> severityChannelsProvider;
extern const Provider<bool> alertMutesProvider;

} // namespace korvo
