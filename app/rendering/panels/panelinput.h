#pragma once
// What a panel renderer's QML component is given: the router's build of the
// panel (panel, frames, theme and the renderer's own extras). The panel tile
// owns one and replaces its build when new frames arrive; renderers take it
// as `required property PanelInput input` and redraw on `changed`.

#include "rendering/panels/panelrouter.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class PanelInput : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the panel tile")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString type READ type NOTIFY changed)
    Q_PROPERTY(int panelId READ panelId NOTIFY changed)
    Q_PROPERTY(bool isStale READ isStale NOTIFY changed)
    // Invalid when the panel has no stale time.
    Q_PROPERTY(QDateTime staleTimestamp READ staleTimestamp NOTIFY changed)
public:
    explicit PanelInput(QObject *parent = nullptr);
    explicit PanelInput(PanelBuild build, QObject *parent = nullptr);

    [[nodiscard]] const PanelBuild &build() const { return m_build; }
    // Replaces the build and emits changed.
    void setBuild(PanelBuild build);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString type() const;
    [[nodiscard]] int panelId() const;
    [[nodiscard]] bool isStale() const { return m_build.isStale; }
    [[nodiscard]] QDateTime staleTimestamp() const;

signals:
    void changed();

private:
    PanelBuild m_build;
};

} // namespace korvo
