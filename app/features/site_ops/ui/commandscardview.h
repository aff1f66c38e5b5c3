#pragma once
// What the commands card shows, as one value for QML: the header's count
// and note, the set-up row's texts and the command rows with the card's own
// flow state (the error line of a failed start, the run being started).

#include "features/site_ops/state/commandscardstate.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

// One command's row as the card draws it.
struct CommandRowView {
    Q_GADGET
    QML_VALUE_TYPE(commandRowView)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QString lastRun MEMBER lastRun CONSTANT)
    Q_PROPERTY(QString error MEMBER error CONSTANT)
    Q_PROPERTY(QString gateLine MEMBER gateLine CONSTANT)
    Q_PROPERTY(QString gateKey MEMBER gateKey CONSTANT)
    Q_PROPERTY(bool canRun MEMBER canRun CONSTANT)
    Q_PROPERTY(bool busy MEMBER busy CONSTANT)
    Q_PROPERTY(QString rowKey MEMBER rowKey CONSTANT)
    Q_PROPERTY(QString runKey MEMBER runKey CONSTANT)
    Q_PROPERTY(QString historyKey MEMBER historyKey CONSTANT)
    Q_PROPERTY(QString runSpoken MEMBER runSpoken CONSTANT)
    Q_PROPERTY(QString historySpoken MEMBER historySpoken CONSTANT)
public:
    QString id;
    QString label;
    QString description; // trimmed
    QString lastRun;
    QString error;       // empty: no error line
    QString gateLine;    // the role gate or the not-ready line; empty when it may run
    QString gateKey;
    bool canRun = false; // shows "Run…"
    bool busy = false;   // this command's run is being started
    QString rowKey;
    QString runKey;
    QString historyKey;
    QString runSpoken;
    QString historySpoken;

    bool operator==(const CommandRowView &) const = default;
};

class CommandsCardView {
    Q_GADGET
    QML_VALUE_TYPE(commandsCardView)
    Q_PROPERTY(bool allowed MEMBER allowed)
    Q_PROPERTY(bool setupNeeded MEMBER setupNeeded)
    Q_PROPERTY(int headerCount MEMBER headerCount)
    Q_PROPERTY(QString headerNote MEMBER headerNote)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString setupTitle READ setupTitle CONSTANT)
    Q_PROPERTY(QString setupSubtitle READ setupSubtitle CONSTANT)
    Q_PROPERTY(QString historyLabel READ historyLabel CONSTANT)
    Q_PROPERTY(QString runLabel READ runLabel CONSTANT)
    Q_PROPERTY(QList<korvo::CommandRowView> rows MEMBER rows)

public:
    // Element keys: a prefix and the command id.
    static inline const QString runButtonKey = QStringLiteral("commands-run-");
    static inline const QString historyKey = QStringLiteral("commands-history-");
    static inline const QString notReadyKey = QStringLiteral("commands-not-ready-");
    static inline const QString roleGateKey = QStringLiteral("commands-role-gate-");
    static inline const QString rowKey = QStringLiteral("commands-row-");

    // False while someone is viewed as: the card is hidden.
    bool allowed = true;
    bool setupNeeded = false;
    // -1: no count (the factors are not ready).
    int headerCount = -1;
    QString headerNote;
    // Empty while nothing has loaded and while the set-up is needed.
    QList<CommandRowView> rows;

    [[nodiscard]] static QString title();
    [[nodiscard]] static QString setupTitle();
    [[nodiscard]] static QString setupSubtitle();
    [[nodiscard]] static QString historyLabel();
    [[nodiscard]] static QString runLabel();

    // With the card's error lines by command id and the command being started.
    [[nodiscard]] static CommandsCardView of(const CommandsCardState &state, const QHash<QString, QString> &errors,
                                             const std::optional<QString> &starting);
    friend bool operator==(const CommandsCardView &, const CommandsCardView &) = default;
};

} // namespace korvo
