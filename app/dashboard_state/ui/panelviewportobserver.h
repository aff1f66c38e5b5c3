#pragma once
// Marks one dashboard panel tile as mounted in the viewport registry, from its
// creation until it goes, so that a field report can tell which panels were
// in the window. It covers the tile and draws nothing.

#include "data/sitedata/trace/panelviewportregistry.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace korvo {

class PanelViewportObserver : public QQuickItem, public PanelTileProbe {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString dashboardUid READ dashboardUid WRITE setDashboardUid NOTIFY inputsChanged)
    Q_PROPERTY(int panelId READ panelId WRITE setPanelId NOTIFY inputsChanged)

public:
    explicit PanelViewportObserver(QQuickItem *parent = nullptr);
    ~PanelViewportObserver() override;

    [[nodiscard]] QString dashboardUid() const { return m_dashboardUid; }
    void setDashboardUid(const QString &uid);
    [[nodiscard]] int panelId() const { return m_panelId; }
    void setPanelId(int panelId);

    // Its rectangle in the window and the window's size, while it is shown in
    // a window with a size that is not empty.
    [[nodiscard]] std::optional<TilePlacement> placement() const override;

Q_SIGNALS:
    void inputsChanged();

protected:
    void componentComplete() override;

private:
    // Unregisters what was registered and registers the current inputs.
    void follow();

    QString m_dashboardUid;
    int m_panelId = -1;
    std::weak_ptr<PanelViewportRegistry> m_registry;
    std::optional<std::pair<QString, int>> m_registered;
};

} // namespace korvo
