#pragma once

#include "design_system/components/status/connectionstatus.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/painters/imagepainteditem.h"

#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

class AmbientLoop;
class BreathSubscription;

// The connection mark: a dot, a flat line or a ring by status, with a spoken
// label. While live its dot breathes, but only when the ambient-motion budget
// grants it a slot and animations are not disabled. ConnectionIndicator.qml
// binds the theme's colours and spacing and the accessibility node.
class ConnectionIndicatorItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::ConnectionStatus status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY colorsChanged)
    Q_PROPERTY(double side READ side WRITE setSide NOTIFY sideChanged)
    Q_PROPERTY(QString label READ label NOTIFY statusChanged)
    Q_PROPERTY(int accessibleRole READ accessibleRole CONSTANT)
    Q_PROPERTY(bool breathing READ breathing NOTIFY breathingChanged)
    Q_PROPERTY(double markOpacity READ markOpacity NOTIFY markOpacityChanged)
public:
    explicit ConnectionIndicatorItem(QQuickItem *parent = nullptr);
    ~ConnectionIndicatorItem() override;

    [[nodiscard]] ConnectionStatus status() const;
    void setStatus(ConnectionStatus status);
    [[nodiscard]] FernloColors colors() const;
    void setColors(const FernloColors &colors);
    [[nodiscard]] double side() const;
    void setSide(double side);
    [[nodiscard]] QString label() const;
    [[nodiscard]] int accessibleRole() const;
    // Whether the live dot is breathing now.
    [[nodiscard]] bool breathing() const;
    // The opacity the mark is painted with: 1 unless breathing.
    [[nodiscard]] double markOpacity() const;
    [[nodiscard]] AmbientLoop *ambientLoop() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void statusChanged();
    void colorsChanged();
    void sideChanged();
    void breathingChanged();
    void markOpacityChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void syncController();
    void setMarkOpacity(double opacity);

    ConnectionStatus m_status = ConnectionStatus::Loading;
    FernloColors m_colors = FernloColors::dark();
    double m_side = 8;
    double m_markOpacity = 1.0;
    AmbientLoop *m_loop = nullptr;
    // The dot's place on the breath clock, which wakes only on visible steps.
    BreathSubscription *m_breath = nullptr;
};

} // namespace korvo::ds
