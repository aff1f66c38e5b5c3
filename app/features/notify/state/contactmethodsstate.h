#pragma once
// What the contact-methods view ("Ways to reach you") shows: the site it is
// for, the user's setup there as it loads (a failed or unknown read with its
// failure card), the method blocks and the add card; the verdict row; the
// settings summary. Pure functions over what the view observes, so the
// tables are tested without QML.

#include "core/kernel/providers.h"
#include "data/notify/notifymodels.h"
#include "data/sites/site.h"
#include "routing/settingssection.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <exception>
#include <optional>

namespace korvo {

// The site the view shows: the alerting site named by the route's "site"
// query, else the active site when it is alerting, else the first
// alerting site; none while the list is unknown or empty.
[[nodiscard]] std::optional<Site> resolveContactMethodsSite(const std::optional<QList<Site>> &alertingSites,
                                                            const std::optional<QString> &routeSite,
                                                            const std::optional<Site> &activeSite);

// A refusal the backend worded for the user: a NotifyException with a code
// and a non-blank message gives that message, trimmed.
[[nodiscard]] std::optional<QString> contactMethodsRefusal(const std::exception_ptr &error);

// One method of the site card.
struct MethodBlockFace {
    NotifyMethod method;
    QString title;
    QString subtitle;
    QString value;
    bool attention = false;
    QString semanticLabel;
    bool openable = false;
    bool busy = false;
    std::optional<QString> error;
    enum class Quick { none, routeNow, verify };
    Quick quick = Quick::none;
    QString quickLabel;
    QString quickSemanticLabel;
    bool operator==(const MethodBlockFace &) const = default;
};

// One row of the add card.
struct AddRowFace {
    QString title;
    QString subtitle;
    QString value;
    std::optional<NotifyChannel> channel; // an add row; else read-only
    bool enabled = false;
    bool operator==(const AddRowFace &) const = default;
};

[[nodiscard]] MethodBlockFace methodBlockFace(const NotifySelf &self, const NotifyMethod &method, bool demo,
                                              bool busy, std::optional<QString> error);
// The add rows then the unavailable rows.
[[nodiscard]] QList<AddRowFace> addRowFaces(const NotifySelf &self, bool addBusy);
[[nodiscard]] QList<AddRowFace> unavailableRowFaces(const NotifySelf &self);

// What loads for the site: the user's setup there, known to the backend.
struct ContactMethodsSetup {
    NotifySelf self;
    bool textRowShown = false;

    // The setup always shows its site card.
    [[nodiscard]] bool isEmpty() const { return false; }
    bool operator==(const ContactMethodsSetup &) const = default;
};

// The failure card of a failed or unknown read.
struct ContactMethodsFailure {
    QString title;
    QString message;
    bool canRetry = false;
    bool operator==(const ContactMethodsFailure &) const = default;
};

struct ContactMethodsState {
    // None: the no-site card instead of the setup.
    std::optional<Site> site;
    bool demo = false;
    // A read that failed, or that the backend could not answer, shows the
    // failure card (not an earlier setup): an error here, with its card.
    AsyncValue<ContactMethodsSetup> setup;
    ContactMethodsFailure failure;

    bool operator==(const ContactMethodsState &) const = default;
};

struct ContactMethodsInputs {
    std::optional<Site> site;
    // Only read for a site.
    AsyncValue<NotifySelf> self;
    bool demo = false;
};

// The failure card for `error` at `site`.
[[nodiscard]] ContactMethodsFailure contactMethodsFailure(const Site &site, const std::exception_ptr &error);
[[nodiscard]] ContactMethodsState contactMethodsState(const ContactMethodsInputs &in);

// The site card's method blocks and the add card for the flows' busy keys
// and error lines; no add card in demo.
struct ContactMethodsBlocks {
    QList<MethodBlockFace> methods;
    QList<AddRowFace> addRows;
    std::optional<QString> addError;
};
[[nodiscard]] ContactMethodsBlocks contactMethodsBlocks(const NotifySelf &self, bool demo, const QSet<QString> &busy,
                                                        const QHash<QString, QString> &errors);

// Keyed by the route's "site" query (empty: none): the site it resolves to
// among the alerting sites and the user's setup there.
extern const Family<Provider<ContactMethodsState>, QString> contactMethodsStateProvider;

// The verdict row of a site.
struct VerdictRowFace {
    QString title;
    bool loading = false;
    QString subtitle;
    QString value;
    bool attention = false;
    QString semanticLabel;
    bool operator==(const VerdictRowFace &) const = default;
};
[[nodiscard]] VerdictRowFace verdictRowFace(const Site &site, bool demo, const AsyncValue<NotifySelf> &state,
                                            std::optional<int> receivingDevices);

// The summary of the contact-methods entry for a user with one alerting site.
[[nodiscard]] SettingsSummary contactMethodsSummary(const std::optional<Site> &singleSite, bool demo,
                                                    const AsyncValue<NotifySelf> *state);
extern const Provider<SettingsSummary> contactMethodsSummaryProvider;

} // namespace korvo
