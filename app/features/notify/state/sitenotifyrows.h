#pragma once
// What the site push and text switch rows show and do, from the user's
// setup at the site: pure functions, so the rows' rules are tested without
// a view.

#include "core/push/pushservice.h"
#include "data/notify/notifymodels.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// One switch row's face: a read-only row (with a value) or a switch.
struct SiteSwitchRowFace {
    bool shown = true;
    bool isSwitch = false;
    QString title;
    QString subtitle;
    QString value;     // read-only rows only
    bool attention = false;
    bool on = false;   // the switch's value
    std::optional<QString> warning; // drawn under the row, before an error
    bool operator==(const SiteSwitchRowFace &) const = default;
};

// The reason's sentence of a read-only push row on a device without push.
[[nodiscard]] QString pushUnsupportedText(PushUnsupportedReason reason);

[[nodiscard]] SiteSwitchRowFace sitePushRowFace(bool demo, const NotifySelf &self, const QString &siteName,
                                                std::optional<PushUnsupportedReason> unsupported,
                                                std::optional<int> receivingDevices);
[[nodiscard]] SiteSwitchRowFace siteTextRowFace(bool demo, const NotifySelf &self);

// The user's own text-message numbers at the site, in order.
[[nodiscard]] QList<NotifyMethod> siteSmsMethods(const NotifySelf &self);

// What turning the text row on does, first match wins.
struct SiteTextTurnOn {
    enum class Kind { routeSilent, verify, add, cannotAdd };
    Kind kind = Kind::cannotAdd;
    QStringList methodIds;               // routeSilent: in order
    std::optional<NotifyMethod> method;  // verify
    std::optional<NotifyChannel> channel; // add
};
[[nodiscard]] SiteTextTurnOn siteTextTurnOn(const NotifySelf &self);
// The live numbers that turning the row off stops using, in order.
[[nodiscard]] QStringList siteTextTurnOffIds(const NotifySelf &self);

} // namespace korvo
