#pragma once
// The commands card of the plant overview: the site's commands with their
// last runs, the gate or readiness line of each, and the run flow (confirm,
// step-up, run sheet, reload). Hidden while someone is viewed as, while
// nothing has loaded, and when the site has no commands.

#include "domain/entities/flclaims.h"
#include "features/site_ops/state/sitecommands.h"
#include "ui/viewmodel/viewmodel.h"

#include <QCoroTask>
#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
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

class CommandsCardModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY slugChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool setupNeeded READ setupNeeded NOTIFY changed)
    Q_PROPERTY(int headerCount READ headerCount NOTIFY changed)
    Q_PROPERTY(QString headerNote READ headerNote NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString setupTitle READ setupTitle CONSTANT)
    Q_PROPERTY(QString setupSubtitle READ setupSubtitle CONSTANT)
    Q_PROPERTY(QString historyLabel READ historyLabel CONSTANT)
    Q_PROPERTY(QString runLabel READ runLabel CONSTANT)
    Q_PROPERTY(QList<korvo::CommandRowView> rows READ rows NOTIFY changed)
    Q_PROPERTY(bool buttonsEnabled READ buttonsEnabled NOTIFY changed)
    // The rows as a list model whose delegates outlive updates.
    Q_PROPERTY(QAbstractListModel *rowModel READ rowModel CONSTANT)

public:
    // Element keys: a prefix and the command id.
    static inline const QString runButtonKey = QStringLiteral("commands-run-");
    static inline const QString historyKey = QStringLiteral("commands-history-");
    static inline const QString notReadyKey = QStringLiteral("commands-not-ready-");
    static inline const QString roleGateKey = QStringLiteral("commands-role-gate-");
    static inline const QString rowKey = QStringLiteral("commands-row-");
    static inline const QString setupRowKey = QStringLiteral("commands-setup-row");

    explicit CommandsCardModel(QObject *parent = nullptr);
    ~CommandsCardModel() override;

    [[nodiscard]] QString slug() const { return m_slug; }
    void setSlug(const QString &slug);

    [[nodiscard]] bool shown() const;
    [[nodiscard]] bool setupNeeded() const;
    // -1: no count (the factors are not ready).
    [[nodiscard]] int headerCount() const;
    [[nodiscard]] QString headerNote() const;
    [[nodiscard]] static QString title();
    [[nodiscard]] static QString setupTitle();
    [[nodiscard]] static QString setupSubtitle();
    [[nodiscard]] static QString historyLabel();
    [[nodiscard]] static QString runLabel();
    [[nodiscard]] QList<CommandRowView> rows() const;
    [[nodiscard]] QAbstractListModel *rowModel() const;
    [[nodiscard]] bool buttonsEnabled() const { return !m_starting.has_value(); }
    [[nodiscard]] const std::optional<QString> &startingId() const { return m_starting; }
    [[nodiscard]] QHash<QString, QString> errorLines() const { return m_errors; }

    // The actions of the card's buttons; `context` is an item of the card.
    Q_INVOKABLE void run(const QString &commandId, QQuickItem *context);
    Q_INVOKABLE void openHistory(const QString &commandId, QQuickItem *context);
    Q_INVOKABLE void setUp(QQuickItem *context);

    // The run flow itself, for tests that await it.
    QCoro::Task<> runFlow(SiteCommand command, QPointer<QQuickItem> context);
    // Reloads the list; a failure stays in the provider.
    QCoro::Task<> reload();

Q_SIGNALS:
    void slugChanged();
    void changed();

protected:
    void attached() override;

private:
    void subscribe();
    void onApplicationState(Qt::ApplicationState state);
    [[nodiscard]] bool mayRun(const SiteCommand &command) const;
    [[nodiscard]] std::optional<SiteCommand> command(const QString &id) const;

    QString m_slug;
    bool m_visible = true;
    std::optional<SiteCommandsSnapshot> m_snapshot;
    std::optional<FlClaims> m_claims;
    std::function<QDateTime()> m_now;
    std::optional<QString> m_starting;
    QHash<QString, QString> m_errors;
    Subscription m_commands;
    QAbstractListModel *m_rowModel = nullptr;
};

} // namespace korvo
