#pragma once

#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include "design_system/tokens/glowspec.h"

namespace korvo::ds {

inline constexpr double kMenuMinWidth = 180;
inline constexpr double kMenuMargin = 8;
inline constexpr int kMenuTransitionMs = 120;

// Where a pop-up menu goes, given the opening control's rectangle (in the
// overlay's coordinates) and the window's safe-area padding.
struct MenuLayout
{
    QRectF anchor;
    QMarginsF windowPadding;

    // The overlay reduced by the padding and a further 8 on every side.
    [[nodiscard]] QRectF safe(QSizeF overlay) const;
    // The largest panel: the safe width, and the larger of the rooms below
    // and above the anchor.
    [[nodiscard]] QSizeF maxPanelSize(QSizeF overlay) const;
    // Below the anchor; above only when the panel does not fit below and
    // there is more room above. Start edges aligned, clamped into the safe
    // rectangle (a panel wider than it starts at its left).
    [[nodiscard]] QPointF position(QSizeF overlay, QSizeF panel) const;
};

// QML access to MenuLayout for KorvoMenu.qml.
class KorvoMenuGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Announced for the area outside the panel, which dismisses the menu.
    Q_PROPERTY(QString barrierLabel READ barrierLabel CONSTANT)
    // The panel's elevation-3 shadow in black.
    Q_PROPERTY(QList<korvo::ds::FernloBoxShadow> panelShadows READ panelShadows CONSTANT)

public:
    explicit KorvoMenuGeometry(QObject *parent = nullptr);
    [[nodiscard]] static QString barrierLabel();
    [[nodiscard]] static QList<FernloBoxShadow> panelShadows();
    [[nodiscard]] Q_INVOKABLE QSizeF maxPanelSize(const QRectF &anchor, const QRectF &padding, const QSizeF &overlay) const;
    [[nodiscard]] Q_INVOKABLE QPointF position(const QRectF &anchor, const QRectF &padding, const QSizeF &overlay,
                                               const QSizeF &panel) const;
};

} // namespace korvo::ds
