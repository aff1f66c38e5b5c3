#pragma once
// Who may use the beta channel: the section's visibility, its search text and
// matches over the user directory, the rows a person gets (a switch, "Always"
// or "Unknown") and the sentence of a change that did not go through. The
// builders are pure; the body's overrides and in-flight marks come in.

#include "core/kernel/providers.h"
#include "ui/viewas/viewasdirectory.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <exception>
#include <optional>

namespace korvo {

namespace betaaccesstexts {
inline const QString sectionTitle = QStringLiteral("Beta access");
inline const QString sectionDescription = QStringLiteral("Choose who can use the Fernlo Korvo beta.");
inline const QString cardHeader = QStringLiteral("People");
inline const QString cardCaption =
    QStringLiteral("People with beta access can sign in to the Fernlo Korvo beta. Super admins always can.");
inline const QString always = QStringLiteral("Always");
inline const QString unknown = QStringLiteral("Unknown");
inline const QString loadFailedTitle = QStringLiteral("Couldn't load people");
inline const QString retryLabel = QStringLiteral("Retry loading people");
} // namespace betaaccesstexts

// Super admins who are not viewing the app as someone else.
extern const Provider<bool> betaAccessVisibleProvider;

// The section's search text, as typed; forgotten once nobody watches it.
class BetaAccessQuery : public Notifier<QString> {
public:
    QString build() override { return {}; }
    void set(QString query) { setState(std::move(query)); }
};
extern const NotifierProvider<BetaAccessQuery> betaAccessQueryProvider;

// The directory filtered by the section's query, the signed-in person left
// out; none while the directory has no list.
extern const Provider<std::optional<ViewAsMatches>> betaAccessMatchesProvider;

// What the section's body reads, as one value.
struct BetaAccessList {
    std::optional<ViewAsMatches> matches;
    // The directory's failure while it has no list.
    std::exception_ptr failure;
    QString query;
    bool operator==(const BetaAccessList &other) const = default;
};
extern const Provider<BetaAccessList> betaAccessListProvider;

// How one person is shown.
enum class BetaAccessRowKind {
    superAdmin, // "Always"
    toggle,     // a switch
    unknown,    // "Unknown": no subject identifier or no known access
};

struct BetaAccessRow {
    QString username;
    BetaAccessRowKind kind = BetaAccessRowKind::unknown;
    QString title;
    QString subtitle; // the e-mail address when the person has a name
    bool value = false;
    bool busy = false; // a change for this person is being sent
    QString valueText;
    QString semanticLabel;
    bool operator==(const BetaAccessRow &other) const = default;
};

// The override wins over the directory's access for a switch.
[[nodiscard]] BetaAccessRow betaAccessRow(const ViewAsUser &user, const QHash<QString, bool> &overrides,
                                          const QSet<QString> &inFlight);

enum class BetaAccessListFace { retry, loading, rows, empty };

struct BetaAccessPeople {
    BetaAccessListFace face = BetaAccessListFace::loading;
    QList<BetaAccessRow> rows;
    std::optional<QString> capText; // fewer rows than matches
    QString emptyText;
    QString errorText;
    bool operator==(const BetaAccessPeople &other) const = default;
};

[[nodiscard]] BetaAccessPeople betaAccessPeople(const BetaAccessList &list, const QHash<QString, bool> &overrides,
                                                const QSet<QString> &inFlight);

// "Couldn't give Ann beta access." / "Couldn't remove Ann's beta access.",
// with the failure's sentence after it when there is one.
[[nodiscard]] QString betaAccessFailed(const QString &name, bool wanted, std::exception_ptr failure = nullptr);

} // namespace korvo
