#pragma once
// One chip of the variable bar: the variable's current selection as a label,
// the entries of its menu (kept current while the menu is open) and the
// choice of an entry, written to the dashboard's variable state. The options
// start loading as soon as the chip is shown.

#include "core/kernel/container.h"
#include "data/sitedata/model/dashboard.h"
#include "features/dashboard_viewer/state/variablepicker.h"
#include "ui/viewmodel/viewmodel.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// The menu's entries; roles label, selected and inert.
class VariableMenuModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { LabelRole = Qt::UserRole + 1, SelectedRole, InertRole };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<VariableMenuEntry> &entries() const { return m_entries; }
    // Changes rows in place where the count stays, so an open menu keeps its items.
    void setEntries(QList<VariableMenuEntry> entries);

private:
    QList<VariableMenuEntry> m_entries;
};

class VariablePickerModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY inputsChanged)
    Q_PROPERTY(QString dashboardUid READ dashboardUid WRITE setDashboardUid NOTIFY inputsChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString selection READ selection NOTIFY changed)
    Q_PROPERTY(korvo::VariableMenuModel *entries READ entries CONSTANT)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)

public:
    explicit VariablePickerModel(QObject *parent = nullptr);

    [[nodiscard]] QString slug() const { return m_slug; }
    void setSlug(const QString &slug);
    [[nodiscard]] QString dashboardUid() const { return m_dashboardUid; }
    void setDashboardUid(const QString &uid);
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString &name);

    [[nodiscard]] QString label() const { return VariablePicker::_label(m_selection); }
    [[nodiscard]] QString selection() const { return m_selection; }
    [[nodiscard]] VariableMenuModel *entries() const { return m_entries; }
    // "<name>: <label>", what assistive technology hears for the chip.
    [[nodiscard]] QString accessibleName() const;

    // Chooses the menu entry at `row` (inert entries do nothing); true when
    // the menu should close.
    Q_INVOKABLE bool choose(int row);

Q_SIGNALS:
    void inputsChanged();
    void changed();

protected:
    void attached() override;

private:
    void watch();
    void update();

    QString m_slug;
    QString m_dashboardUid;
    QString m_name;
    TemplateVariable m_variable;
    QString m_selection;
    VariableMenuModel *m_entries;
    Subscription m_dashboard;
    Subscription m_state;
    Subscription m_options;
};

} // namespace korvo
