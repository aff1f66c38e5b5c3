#pragma once
// The commands card of the plant overview: the site's commands
// (commandsCardStateProvider) as the shared status and one typed view, and
// the run flow (confirm, step-up, run sheet, reload) with its error lines
// and the run being started. Hidden while someone is viewed as, while
// nothing has loaded, and when the site has no commands.

#include "features/site_ops/state/commandscardstate.h"
#include "features/site_ops/ui/commandscardview.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QCoroTask>
#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

class CommandsCardModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY slugChanged)
    Q_PROPERTY(korvo::CommandsCardView state READ state NOTIFY changed)
    Q_PROPERTY(bool buttonsEnabled READ buttonsEnabled NOTIFY changed)
    // The rows as a list model whose delegates outlive updates.
    Q_PROPERTY(QAbstractListModel *rowModel READ rowModel CONSTANT)

public:
    explicit CommandsCardModel(QObject *parent = nullptr);
    ~CommandsCardModel() override;

    [[nodiscard]] QString slug() const { return m_slug; }
    void setSlug(const QString &slug);

    [[nodiscard]] CommandsCardView state() const { return m_view; }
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

protected:
    void screenAttached() override;

private:
    // The flow state belongs to one site and one identity: a change of
    // either starts it afresh, and a flow still under way keeps out of it.
    void startAfresh();
    void onApplicationState(Qt::ApplicationState state);
    // The flow state changed: the rows are made again on the next turn.
    void flowChanged() { inputChanged(); }
    [[nodiscard]] std::optional<SiteCommand> command(const QString &id) const;

    QString m_slug;
    CommandsCardState m_state;
    CommandsCardView m_view;
    std::optional<QString> m_starting;
    QHash<QString, QString> m_errors;
    // Grows with each fresh start; a flow touches the state only while it
    // is the one it began with.
    quint64 m_generation = 0;
    QAbstractListModel *m_rowModel = nullptr;
};

} // namespace korvo
