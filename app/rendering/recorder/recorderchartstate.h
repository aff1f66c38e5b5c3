/*
 * Declares the item that QML binds to and the painted layers are fed from. Its members fall into
 * inputs set from outside, gesture state (window, cursor, pinch) and results derived from both,
 * chiefly the layout and its cache key. Inputs and window changes lead to relayout(), the only
 * place where the layout is replaced, and QML learns of the result through layoutChanged. The
 * properties read from the layout give an empty rectangle or zero while there is none, so bindings
 * should check hasLayout first.
 */
#pragma once
// The state and geometry behind RecorderChart.qml: the pens and options the
// chart is given, the zoomed or panned window, the cursor and caliper, the
// cached layout, and the inputs of the three painted layers the view
// declares. Gestures of the interactive form arrive here as calls; every
// one does nothing while there is no layout. A cursor move reaches only the
// cursor layer, so the traces are not repainted.

#include "rendering/recorder/recorderinteraction.h"
#include "rendering/recorder/recorderpaintlayers.h"
#include "rendering/recorder/recorderpenset.h"

#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlodataviz.h"
#include "design_system/tokens/fernlotypography.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// Being an item matters: its own size is the size that is laid out, and its completion marks when
// the first layout may be made.
class RecorderChartState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::RecorderPenSet pens READ pens WRITE setPens NOTIFY pensChanged)
    Q_PROPERTY(QString leftUnit READ leftUnit WRITE setLeftUnit NOTIFY optionsChanged)
    Q_PROPERTY(QString rightUnit READ rightUnit WRITE setRightUnit NOTIFY optionsChanged)
    Q_PROPERTY(bool isStale READ isStale WRITE setStale NOTIFY optionsChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY optionsChanged)
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY optionsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY optionsChanged)
    Q_PROPERTY(korvo::ds::FernloDataViz dataViz READ dataViz WRITE setDataViz NOTIFY optionsChanged)
    Q_PROPERTY(korvo::ds::FernloTypography typography READ typography WRITE setTypography NOTIFY optionsChanged)
    Q_PROPERTY(korvo::RecorderBaseLayer *baseLayer READ baseLayer WRITE setBaseLayer NOTIFY layersChanged)
    Q_PROPERTY(korvo::RecorderPenTipLayer *tipLayer READ tipLayer WRITE setTipLayer NOTIFY layersChanged)
    Q_PROPERTY(korvo::RecorderCursorLayer *cursorLayer READ cursorLayer WRITE setCursorLayer NOTIFY layersChanged)
    Q_PROPERTY(bool hasLayout READ hasLayout NOTIFY layoutChanged)
    Q_PROPERTY(QRectF plotRect READ plotRect NOTIFY layoutChanged)
    Q_PROPERTY(double viewStartMs READ viewStartMs NOTIFY layoutChanged)
    Q_PROPERTY(double viewEndMs READ viewEndMs NOTIFY layoutChanged)
    Q_PROPERTY(bool hasDomain READ hasDomain NOTIFY layoutChanged)
    Q_PROPERTY(bool windowed READ windowed NOTIFY layoutChanged)
    Q_PROPERTY(bool cursorShown READ cursorShown NOTIFY cursorChanged)
    Q_PROPERTY(bool caliperPinned READ caliperPinned NOTIFY cursorChanged)
public:
    explicit RecorderChartState(QQuickItem *parent = nullptr);

    [[nodiscard]] const RecorderPenSet &pens() const { return m_pens; }
    void setPens(const RecorderPenSet &pens);
    // Replaces the series alone and keeps the rest of the pen set.
    void setSeries(QList<RecorderSeries> series);
    [[nodiscard]] const QString &leftUnit() const { return m_leftUnit; }
    void setLeftUnit(const QString &unit);
    [[nodiscard]] const QString &rightUnit() const { return m_rightUnit; }
    void setRightUnit(const QString &unit);
    [[nodiscard]] bool isStale() const { return m_stale; }
    void setStale(bool stale);
    [[nodiscard]] bool compact() const { return m_compact; }
    void setCompact(bool compact);
    [[nodiscard]] bool interactive() const { return m_interactive; }
    void setInteractive(bool interactive);
    [[nodiscard]] const ds::FernloColors &colors() const { return m_colors; }
    void setColors(const ds::FernloColors &colors);
    [[nodiscard]] const ds::FernloDataViz &dataViz() const { return m_dataViz; }
    void setDataViz(const ds::FernloDataViz &dataViz);
    [[nodiscard]] const ds::FernloTypography &typography() const { return m_type; }
    void setTypography(const ds::FernloTypography &type);
    [[nodiscard]] RecorderBaseLayer *baseLayer() const { return m_base; }
    [[nodiscard]] RecorderPenTipLayer *tipLayer() const { return m_tip; }
    [[nodiscard]] RecorderCursorLayer *cursorLayer() const { return m_cursor; }
    void setBaseLayer(RecorderBaseLayer *layer);
    void setTipLayer(RecorderPenTipLayer *layer);
    void setCursorLayer(RecorderCursorLayer *layer);

    // The pannable range of the full-screen form (none in tiles), and the
    // window to start with when it is given.
    void setDomain(std::optional<PanDomain> domain);
    // Takes effect only while no window is set; a later seed is stored but does not move the view.
    void setSeedWindow(std::optional<RecorderViewWindow> window);

    // Refers to the live member, which the next rebuild overwrites; copy it to keep it across a
    // change.
    [[nodiscard]] const std::optional<RecorderLayout> &layout() const { return m_layout; }
    [[nodiscard]] const std::optional<RecorderViewWindow> &panWindow() const { return m_panWindow; }
    [[nodiscard]] const RecorderStyle &style() const { return m_style; }
    [[nodiscard]] std::optional<std::int64_t> cursorMs() const { return m_cursorMs; }
    [[nodiscard]] std::optional<std::int64_t> pinnedMs() const { return m_pinnedMs; }
    [[nodiscard]] bool hasLayout() const { return m_layout.has_value(); }
    [[nodiscard]] QRectF plotRect() const { return m_layout ? m_layout->plot() : QRectF(); }
    [[nodiscard]] double viewStartMs() const { return m_layout ? m_layout->viewStartMs() : 0.0; }
    [[nodiscard]] double viewEndMs() const { return m_layout ? m_layout->viewEndMs() : 0.0; }
    [[nodiscard]] bool hasDomain() const { return m_domain.has_value(); }
    // True for any explicit window, including the one a domain starts with, not only after a zoom.
    [[nodiscard]] bool windowed() const { return m_panWindow.has_value(); }
    [[nodiscard]] bool cursorShown() const { return m_cursorMs.has_value(); }
    [[nodiscard]] bool caliperPinned() const { return m_pinnedMs.has_value(); }

    // Gestures, in the item's coordinates.
    Q_INVOKABLE void zoomAt(double x, double dy);
    Q_INVOKABLE void scaleStart(double focalX);
    Q_INVOKABLE void scaleUpdate(double scale, double focalX);
    Q_INVOKABLE void scaleEnd();
    Q_INVOKABLE void tap(double x);
    Q_INVOKABLE void resetZoom();
    Q_INVOKABLE void startCaliper(double x);
    Q_INVOKABLE void moveCursor(double x);
    Q_INVOKABLE void hover(double x);
    Q_INVOKABLE void hoverLeft();
    Q_INVOKABLE void clearCursor();
    // A pan began elsewhere (the navigator strip): the cursor and the caliper go.
    Q_INVOKABLE void panStarted();
    // Qt::Key values; whether the key was used.
    Q_INVOKABLE bool key(int key);
    // A window asked for by the navigator, clamped to the full range.
    Q_INVOKABLE void applyWindow(double startMs, double endMs);

Q_SIGNALS:
    void pensChanged();
    // Sent before the relayout that the option causes, so a handler reading plotRect here still
    // gets the old one.
    void optionsChanged();
    void layersChanged();
    // Sent on each rebuild, even when the geometry comes out equal. It can also serve hasDomain
    // and windowed because the domain and the window are both part of the layout key.
    void layoutChanged();
    void cursorChanged();
    // The visible time range after it changed, once per change, after the frame.
    void viewWindowReported(double startMs, double endMs);

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // Sets the first window from the seed or the data; needs a domain and does not relayout by
    // itself.
    void initPanWindow();
    void setPanWindow(std::optional<RecorderViewWindow> window);
    // Applies the result of a zoom, pan or key step, and ignores one that is not marked as
    // changed.
    void take(const RecorderWindowStep &step);
    // The one place that writes the cursor and the pinned time, so the cursor layer and the signal
    // always follow them together.
    void setCursorTimes(std::optional<std::int64_t> cursorMs, std::optional<std::int64_t> pinnedMs);
    // Must run after any change to an input of the layout or the layers; calling it without need
    // is cheap, as an unchanged key keeps the layout.
    void relayout();
    void pushLayers();
    void reportViewWindow();

    RecorderPenSet m_pens;
    QString m_leftUnit;
    QString m_rightUnit;
    bool m_stale = false;
    bool m_compact = false;
    bool m_interactive = false;
    // The constructor builds m_style from the three members before it, and members are initialised
    // in declaration order, so m_style has to stay last of the four.
    ds::FernloColors m_colors;
    ds::FernloDataViz m_dataViz;
    ds::FernloTypography m_type;
    RecorderStyle m_style;
    // The layers are only referred to, not owned; QPointer turns null when the view destroys one,
    // which pushLayers() checks.
    QPointer<RecorderBaseLayer> m_base;
    QPointer<RecorderPenTipLayer> m_tip;
    QPointer<RecorderCursorLayer> m_cursor;
    std::optional<PanDomain> m_domain;
    std::optional<RecorderViewWindow> m_seedWindow;

    // Empty means that no window was chosen.
    std::optional<RecorderViewWindow> m_panWindow;
    // May be empty while m_pinnedMs is set: clearCursor() removes the cursor and leaves the pin.
    std::optional<std::int64_t> m_cursorMs;
    std::optional<std::int64_t> m_pinnedMs;
    // The time under the fingers and the view's width when the pinch began. Both are set between
    // scaleStart() and scaleEnd(), and scaleUpdate() does nothing without them.
    std::optional<double> m_scaleAnchorMs;
    std::optional<double> m_scaleStartWidthMs;
    std::optional<RecorderLayout> m_layout;
    // The input that m_layout was built from, empty before the first build. It is valid only
    // together with the two members below, so all three are replaced at once.
    std::optional<RecorderLayout::Input> m_layoutKey;
    // Holding this copy keeps the list's storage alive, so another list cannot take the same
    // address and pass for it. A write to the pens' list detaches it and thereby ends the match.
    QList<RecorderSeries> m_layoutPens;
    std::uint64_t m_layoutRevision = 0;
    // The last range scheduled for reporting, not necessarily delivered yet.
    std::optional<RecorderViewWindow> m_reported;
};

} // namespace korvo
