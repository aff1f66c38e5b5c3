#pragma once
// The common half of the security cards' view models: each watches its
// card's state (securityCardStateProvider: the security overview as it
// loads, the demo flag and the card's own inputs) and exposes the overview's
// shared status, decides its rows in C++ with the security clock's now and
// runs the action behind a tapped row. Without an overview a card shows the
// busy row or the error row, whose tap reloads.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/clock.h"
#include "core/kernel/clockprovider.h"
#include "features/security/data/securitymodels.h"
#include "features/security/state/securitycardstate.h"
#include "ui/viewmodel/screenviewmodel.h"
#include "features/security/ui/securityrows.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace korvo {

class SecurityOverviewNotifier;
struct SecurityModals;

class SecurityCardModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(korvo::SecurityRowsModel *rows READ rows CONSTANT)

public:
    explicit SecurityCardModel(SecurityCard card, QObject *parent = nullptr);
    ~SecurityCardModel() override;

    [[nodiscard]] SecurityRowsModel *rows() const { return m_rows; }

    // A tap on the row with `key`; modals open over the window of `context`
    // (the card). Rows without a tap ignore it.
    Q_INVOKABLE void activate(const QString &key, QQuickItem *context);
    // A switch row asks for `value`.
    Q_INVOKABLE void toggle(const QString &key, bool value, QQuickItem *context);

    // The error row and the busy row of every card.
    [[nodiscard]] static SecurityRow errorRow(std::exception_ptr failure);
    [[nodiscard]] static SecurityRow spinnerRow(const QString &label);

protected:
    using Action = std::function<void(QPointer<QQuickItem> context)>;
    using ToggleAction = std::function<void(bool value, QPointer<QQuickItem> context)>;

    // The rows for the overview's state: by default the load-state rule, then
    // rowsFor(overview) once a value is held.
    virtual QList<SecurityRow> rowsForState(const AsyncValue<SecurityOverview> &state);
    virtual QList<SecurityRow> rowsFor(const SecurityOverview &overview) = 0;
    // The busy row's label.
    [[nodiscard]] virtual QString loadingLabel() const;
    // When the rows change by time alone (a cooling-off end); none: never.
    [[nodiscard]] virtual std::optional<QDateTime> rowsChangeAt() const { return std::nullopt; }

    // The card's own state changed (a run, a save): its rows are made again now.
    void refreshRows();
    // Called by rowsFor* for the rows they make.
    void setAction(const QString &key, Action action);
    void setToggle(const QString &key, ToggleAction action);

    [[nodiscard]] QDateTime now() const;
    [[nodiscard]] bool demo() const { return m_state.demo; }
    [[nodiscard]] const SecurityCardState &cardState() const { return m_state; }
    [[nodiscard]] const AsyncValue<SecurityOverview> &overviewState() const { return m_state.overview; }
    [[nodiscard]] SecurityOverviewNotifier &notifier() const;
    [[nodiscard]] std::shared_ptr<const SecurityModals> modals() const;
    // Runs a fire-and-forget action; escaped failures go to the error sink.
    static void start(QCoro::Task<> task);

private:
    SecurityRowsModel *m_rows;
    SecurityCardState m_state;
    std::function<QDateTime()> m_clock;
    QHash<QString, Action> m_actions;
    QHash<QString, ToggleAction> m_toggles;
    TimeServices m_time; // outlives m_timeTimer
    TimerHandle m_timeTimer;
};

// The icon of a device platform.
[[nodiscard]] int platformIcon(const QString &platformWire);

} // namespace korvo
