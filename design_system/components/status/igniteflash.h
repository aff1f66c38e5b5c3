#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

namespace korvo::ds {

class IgniteFlashOverlay;

// The flash border: `rect` is the stroke's centre line inside a box of `size`.
struct IgniteFlashBorder
{
    QRectF rect;
    double radius = 0;
    double width = 0;
    QColor color;
};

inline constexpr double kIgniteFlashBorderWidth = 2.0;

// The border at progress t in [0, 1] of the flash; no value once it has faded.
[[nodiscard]] std::optional<IgniteFlashBorder> igniteFlashBorder(QSizeF size, double borderRadius,
                                                                 const QColor &critical, double t);

// Wraps one content item and draws a short fading critical-coloured border
// over it when `trigger` turns on (its rising edge after creation). The flash
// never takes pointer input and does not change the content's layout.
// IgniteFlash.qml binds the theme's critical colour and plain look.
class IgniteFlashItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(double borderRadius READ borderRadius WRITE setBorderRadius NOTIFY borderRadiusChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool plain READ plain WRITE setPlain NOTIFY plainChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(QQuickItem *content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(bool flashing READ flashing NOTIFY flashingChanged)
    Q_CLASSINFO("DefaultProperty", "content")
public:
    explicit IgniteFlashItem(QQuickItem *parent = nullptr);
    ~IgniteFlashItem() override;

    [[nodiscard]] bool trigger() const;
    void setTrigger(bool trigger);
    [[nodiscard]] double borderRadius() const;
    void setBorderRadius(double radius);
    [[nodiscard]] QColor color() const;
    void setColor(const QColor &color);
    // The theme's critical emphasis has neither glow nor fill (high contrast).
    [[nodiscard]] bool plain() const;
    void setPlain(bool plain);
    [[nodiscard]] int duration() const;
    void setDuration(int ms);
    [[nodiscard]] QQuickItem *content() const;
    void setContent(QQuickItem *content);
    [[nodiscard]] bool flashing() const;
    // The border to draw now, if any.
    [[nodiscard]] std::optional<IgniteFlashBorder> currentBorder() const;

Q_SIGNALS:
    void triggerChanged();
    void borderRadiusChanged();
    void colorChanged();
    void plainChanged();
    void durationChanged();
    void contentChanged();
    void flashingChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    void startFlash();
    void layoutChildren();
    void followContentSize();

    bool m_trigger = false;
    double m_borderRadius = 0;
    QColor m_color = QColor(0xD6, 0x35, 0x28);
    bool m_plain = false;
    bool m_plainAtLastBuild = false;
    int m_duration = 100;
    QPointer<QQuickItem> m_content;
    IgniteFlashOverlay *m_overlay = nullptr;
    QVariantAnimation *m_flash = nullptr;
};

} // namespace korvo::ds
