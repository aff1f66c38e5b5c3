#pragma once
// The actions on one alert: acknowledge (in the on-call service), shelve and
// un-shelve (silences of the alerting service). Each passes the view-as gate
// first, then waits for the source, then reloads the alert list; a failure
// reaches the caller and reloads nothing.

#include "core/kernel/providers.h"
#include "data/alerts/alert.h"

#include <QDateTime>

#include <exception>
#include <optional>
#include <variant>

namespace korvo {

class AlertAck : public Notifier<std::monostate> {
public:
    [[nodiscard]] std::monostate build() override { return {}; }
    // Throws ActingReadOnlyException (nothing sent) while viewing as someone
    // with actions off; an alert that did not come from the on-call service
    // is not acknowledged.
    QCoro::Task<> acknowledge(QString fingerprint);
};

class AlertSilence : public Notifier<std::monostate> {
public:
    [[nodiscard]] std::monostate build() override { return {}; }
    // The silence's creator is the signed-in user (also while viewing as
    // someone), or none when signed out.
    QCoro::Task<> shelve(Alert alert, QDateTime until);
    QCoro::Task<> unshelve(Alert alert);
};

inline const NotifierProvider<AlertAck> alertAckProvider(QStringLiteral("alertAckProvider"), KeepAlive);
inline const NotifierProvider<AlertSilence> alertSilenceProvider(QStringLiteral("alertSilenceProvider"), KeepAlive);

// What every alert action does once it succeeded: the alert list loads
// again, with a fetch that starts after the write.
void invalidateAfterAlertAction(const Ref &ref);

// The refusal of an action while viewing as someone with actions off (its
// own message is for the user); none for any other failure.
[[nodiscard]] std::optional<QString> actingRefusalMessage(const std::exception_ptr &error);
// The short notice of a failed acknowledgement: the refusal's own message,
// else "Couldn't acknowledge this alarm. Try again."
[[nodiscard]] QString acknowledgeFailureNotice(const std::exception_ptr &error);

} // namespace korvo
