#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

namespace korvo::ds {

// Wraps the hero's content and fades it in from 60 % once, the first time
// the state turns live after the item was made in a non-live state. A hero
// made live never fades; later changes never fade again.
class HeroWake : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY liveChanged)
    Q_PROPERTY(bool awake READ awake NOTIFY awakeChanged)
    Q_PROPERTY(double contentOpacity READ contentOpacity NOTIFY contentOpacityChanged)

public:
    explicit HeroWake(QQuickItem *parent = nullptr);

    [[nodiscard]] bool live() const { return m_live; }
    void setLive(bool live);
    [[nodiscard]] bool awake() const { return m_awake; }
    [[nodiscard]] double contentOpacity() const { return m_opacity; }
    [[nodiscard]] bool fading() const;

Q_SIGNALS:
    void liveChanged();
    void awakeChanged();
    void contentOpacityChanged();

protected:
    void componentComplete() override;

private:
    void setContentOpacity(double opacity);

    bool m_live = false;
    bool m_awake = false;
    double m_opacity = 1;
    QVariantAnimation *m_fade = nullptr;
};

} // namespace korvo::ds
