#pragma once
// The variable bar's state: the names of the loaded dashboard's pickable
// variables (every type but "constant"), in order; none while the dashboard
// is not loaded. The bar shows one chip per name.

#include "core/kernel/container.h"
#include "ui/viewmodel/viewmodel.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class DashboardVariableBarModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY inputsChanged)
    Q_PROPERTY(QString dashboardUid READ dashboardUid WRITE setDashboardUid NOTIFY inputsChanged)
    Q_PROPERTY(QStringList variableNames READ variableNames NOTIFY variableNamesChanged)

public:
    explicit DashboardVariableBarModel(QObject *parent = nullptr);

    [[nodiscard]] QString slug() const { return m_slug; }
    void setSlug(const QString &slug);
    [[nodiscard]] QString dashboardUid() const { return m_dashboardUid; }
    void setDashboardUid(const QString &uid);
    [[nodiscard]] QStringList variableNames() const { return m_names; }

Q_SIGNALS:
    void inputsChanged();
    void variableNamesChanged();

protected:
    void attached() override;

private:
    void watch();
    void update();

    QString m_slug;
    QString m_dashboardUid;
    QStringList m_names;
    Subscription m_dashboard;
};

} // namespace korvo
