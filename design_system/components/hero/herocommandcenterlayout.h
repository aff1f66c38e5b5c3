/*
 * Declares an item that takes up to three parts plus spacing and caption height, and offers the
 * computed geometry to QML. Writable properties announce themselves through partsChanged(),
 * computed ones through geometryUpdated(). The computed getters read the stored result of the last
 * layout, so after a setter they keep their old values until the next polish or a direct
 * layoutNow().
 */
#pragma once

#include "design_system/components/hero/commandcenter.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// Places the command-center card's parts for its width: the lockup, the
// trace block and the statistics, in a strip below or a column at the right.
// The geometry comes from commandCenterGeometry(); the height follows the
// content.
class HeroCommandCenterLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *lockup READ lockup WRITE setLockup NOTIFY partsChanged)
    Q_PROPERTY(QQuickItem *traceBlock READ traceBlock WRITE setTraceBlock NOTIFY partsChanged)
    Q_PROPERTY(QQuickItem *stats READ stats WRITE setStats NOTIFY partsChanged)
    Q_PROPERTY(korvo::ds::FernloSpacing spacing READ spacing WRITE setSpacing NOTIFY partsChanged)
    Q_PROPERTY(double captionHeight READ captionHeight WRITE setCaptionHeight NOTIFY partsChanged)
    Q_PROPERTY(korvo::ds::HeroStatsArrangementNs::HeroStatsArrangement arrangement READ arrangement NOTIFY
                   geometryUpdated)
    Q_PROPERTY(double complexWidth READ complexWidth NOTIFY geometryUpdated)
    Q_PROPERTY(double traceHeight READ traceHeight NOTIFY geometryUpdated)
    Q_PROPERTY(QRectF containerRect READ containerRect NOTIFY geometryUpdated)
    Q_PROPERTY(QRectF statsPanelRect READ statsPanelRect NOTIFY geometryUpdated)
    Q_PROPERTY(double lockupWidth READ lockupWidth NOTIFY geometryUpdated)

public:
    explicit HeroCommandCenterLayout(QQuickItem *parent = nullptr);

    // May be null, either because no lockup was set or because the item has since been destroyed.
    [[nodiscard]] QQuickItem *lockup() const { return m_lockup; }
    void setLockup(QQuickItem *item);
    [[nodiscard]] QQuickItem *traceBlock() const { return m_traceBlock; }
    void setTraceBlock(QQuickItem *item);
    [[nodiscard]] QQuickItem *stats() const { return m_stats; }
    void setStats(QQuickItem *item);
    [[nodiscard]] FernloSpacing spacing() const { return m_spacing; }
    void setSpacing(const FernloSpacing &spacing);
    [[nodiscard]] double captionHeight() const { return m_captionHeight; }
    void setCaptionHeight(double height);

    // Refers to the member itself, so a reference that is held shows the new numbers after the
    // next layout.
    [[nodiscard]] const CommandCenterGeometry &geometry() const { return m_geometry; }
    [[nodiscard]] HeroStatsArrangement arrangement() const { return m_geometry.arrangement; }
    [[nodiscard]] double complexWidth() const { return m_geometry.complexWidth; }
    [[nodiscard]] double traceHeight() const { return m_geometry.traceHeight; }
    [[nodiscard]] QRectF containerRect() const { return m_geometry.container; }
    [[nodiscard]] QRectF statsPanelRect() const { return m_geometry.statsPanel; }
    // The width the lockup was given before its height was measured; content that wraps or stacks
    // can bind to it.
    [[nodiscard]] double lockupWidth() const { return m_geometry.lockup.width(); }

    // Lays the parts out now (tests; the scene graph does it before a frame).
    void layoutNow();

Q_SIGNALS:
    // Shared by the five writable properties, so a change to one makes bindings on the others
    // evaluate again too.
    void partsChanged();
    // Emitted after a layout in which one of the compared values differs; a layout with the same
    // outcome stays silent.
    void geometryUpdated();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    // Called by the scene graph after polish() was requested, before the frame is rendered.
    void updatePolish() override;

private:
    void watch(QQuickItem *item);

    // The parts are not owned here. QPointer turns null when an item is destroyed elsewhere, and
    // layoutNow() then skips that part.
    QPointer<QQuickItem> m_lockup;
    QPointer<QQuickItem> m_traceBlock;
    QPointer<QQuickItem> m_stats;
    FernloSpacing m_spacing;
    double m_captionHeight = 0;
    // The last result, kept both for the getters and to tell whether the next layout changed
    // something.
    CommandCenterGeometry m_geometry;
};

} // namespace korvo::ds
