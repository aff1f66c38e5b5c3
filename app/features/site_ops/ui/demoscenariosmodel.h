#pragma once
// One block of the demo scenarios section: the loading or failed first
// load, one of the three cards, or the stale-board row. The card blocks keep
// what lives as long as the card: the keys whose trigger or cancel is under
// way, each scenario's last error, the rows' disclosures, and the 1 s ticker
// that runs while a running scenario is shown.

#include "core/kernel/clockprovider.h"
#include "features/site_ops/ui/demoscenariosview.h"
#include "ui/viewmodel/keyedrowsmodel.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlregistration.h>

namespace korvo {

inline constexpr qreal kScenarioActionLineMinWidth = 420;

// The scenario rows as a list model: the same scenarios in the same order
// update in place, so each row keeps its delegate (focus, hover, the
// disclosure's animation); any other change resets the list.
class ScenarioRowsModel : public KeyedRowsModel<ScenarioRowView> {
    Q_OBJECT
public:
    // "scenario" (a scenarioRowView) and "cardModel" (the DemoScenariosModel that owns the rows).
    enum Role { ScenarioRole = Qt::UserRole + 1, CardRole };
    using KeyedRowsModel::KeyedRowsModel;

    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    void setRows(const QList<ScenarioRowView> &rows);
};

class DemoScenariosModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    // A DemoScenariosBlock.
    Q_PROPERTY(int block READ block WRITE setBlock NOTIFY blockChanged)
    Q_PROPERTY(korvo::DemoScenariosView state READ state NOTIFY changed)
    Q_PROPERTY(QAbstractListModel *rowModel READ rowModel CONSTANT)
    Q_PROPERTY(bool ticking READ ticking NOTIFY changed)

public:
    explicit DemoScenariosModel(QObject *parent = nullptr);
    ~DemoScenariosModel() override;

    [[nodiscard]] int block() const { return m_block; }
    void setBlock(int block);
    [[nodiscard]] DemoScenariosView state() const { return m_view; }
    [[nodiscard]] QAbstractListModel *rowModel() const { return m_rowModel; }
    [[nodiscard]] bool ticking() const { return m_ticker.isActive(); }

    // "Trigger": asks first, then triggers; `context` is an item of the card.
    Q_INVOKABLE void trigger(const QString &key, QQuickItem *context);
    // "Cancel": at once.
    Q_INVOKABLE void cancel(const QString &key, QQuickItem *context);
    Q_INVOKABLE void setExpanded(const QString &key, bool expanded);
    // "Retry" of the load and stale rows.
    Q_INVOKABLE void retry();
    // A row's "What happens" and its button share a line from 420 wide; below, they stack.
    Q_INVOKABLE static bool actionsSideBySide(qreal width) { return width >= kScenarioActionLineMinWidth; }

    // The flows themselves, for tests that await them.
    QCoro::Task<> triggerFlow(QString key, QPointer<QQuickItem> context);
    QCoro::Task<> cancelFlow(QString key, QPointer<QQuickItem> context);

Q_SIGNALS:
    void blockChanged();

private:
    [[nodiscard]] std::optional<ScenarioCardKind> kind() const;
    [[nodiscard]] std::optional<Scenario> scenario(const QString &key) const;
    [[nodiscard]] QDateTime clockNow() const;
    QCoro::Task<> runMutation(QString key, bool trigger, QString success, QPointer<QQuickItem> context);
    void updateTicker(bool needed);
    void flowChanged() { inputChanged(); }

    int m_block = DemoScenariosBlockNs::Available;
    DemoScenariosSectionState m_state;
    DemoScenariosView m_view;
    QSet<QString> m_busy;
    QHash<QString, QString> m_errors;
    QHash<QString, bool> m_expanded;
    TimeServices m_time;
    TimerHandle m_ticker;
    ScenarioRowsModel *m_rowModel = nullptr;
};

} // namespace korvo
