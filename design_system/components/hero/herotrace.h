#pragma once

#include "design_system/components/hero/heroresolution.h"
#include "design_system/painters/healthsample.h"
#include "design_system/painters/imagepainteditem.h"

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

namespace korvo::ds {

class AmbientLoop;
class LumoTraceItem;

// The sweep layer: the core-only trace seen through a 48 px soft window that
// sits at `progress` of the trace's width. The core picture of the whole
// trace is kept between frames; the layer itself covers only the window's
// strip and moves with it, so a frame repaints and redraws that strip alone.
class HeroSweepLayer : public korvo::ds::ImagePaintedItem
{
    Q_OBJECT
public:
    explicit HeroSweepLayer(QQuickItem *parent = nullptr);

    void setInputs(const std::optional<LumoTracePainter::Inputs> &inputs);
    void setProgress(std::optional<double> progress);
    [[nodiscard]] std::optional<double> progress() const { return m_progress; }
    // The size of the trace the window travels across.
    void setTraceSize(QSizeF size);
    [[nodiscard]] QSizeF traceSize() const { return m_traceSize; }

    void paint(QPainter *painter) override;

private:
    void place();

    std::optional<LumoTracePainter::Inputs> m_inputs;
    std::optional<double> m_progress;
    QSizeF m_traceSize;
    QImage m_core;
    bool m_coreDirty = true;
};

// The hero's trace: the base painter in its own layer and, in the glowing
// look while live, the sweep stacked over it. The sweep loops only while the
// ambient-motion budget grants it (freely without a scope) and never while
// animations are disabled.
class HeroTrace : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::HealthSampleSeries samples READ samples WRITE setSamples NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime from READ from WRITE setFrom NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime to READ to WRITE setTo NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::HeroResolution resolution READ resolution WRITE setResolution NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloEffects effects READ effects WRITE setEffects NOTIFY inputsChanged)
    Q_PROPERTY(double complexWidth READ complexWidth WRITE setComplexWidth NOTIFY inputsChanged)
    Q_PROPERTY(bool sweepOn READ sweepOn NOTIFY sweepChanged)
    Q_PROPERTY(bool sweeping READ sweeping NOTIFY sweepChanged)

public:
    explicit HeroTrace(QQuickItem *parent = nullptr);
    ~HeroTrace() override;

    [[nodiscard]] HealthSampleSeries samples() const { return m_window.samples; }
    void setSamples(const HealthSampleSeries &samples);
    [[nodiscard]] QDateTime from() const { return m_window.from; }
    void setFrom(const QDateTime &from);
    [[nodiscard]] QDateTime to() const { return m_window.to; }
    void setTo(const QDateTime &to);
    [[nodiscard]] HeroResolution resolution() const { return m_resolution; }
    void setResolution(const HeroResolution &resolution);
    [[nodiscard]] FernloColors colors() const { return m_colors; }
    void setColors(const FernloColors &colors);
    [[nodiscard]] FernloEffects effects() const { return m_effects; }
    void setEffects(const FernloEffects &effects);
    [[nodiscard]] double complexWidth() const { return m_complexWidth; }
    void setComplexWidth(double width);

    // The sweep layer exists (glow look, live, animations allowed).
    [[nodiscard]] bool sweepOn() const { return m_setup.sweep.has_value(); }
    // Its window is moving now (granted by the budget).
    [[nodiscard]] bool sweeping() const;

    [[nodiscard]] LumoTraceItem *baseLayer() const { return m_base; }
    [[nodiscard]] HeroSweepLayer *sweepLayer() const { return m_sweep; }
    [[nodiscard]] AmbientLoop *ambientLoop() const { return m_loop; }
    [[nodiscard]] const HeroTraceSetup &setup() const { return m_setup; }

Q_SIGNALS:
    void inputsChanged();
    void sweepChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void rebuild();
    void syncSweep();
    [[nodiscard]] bool animationsDisabled() const;

    HeroSampleWindow m_window;
    HeroResolution m_resolution;
    FernloColors m_colors = FernloColors::dark();
    FernloEffects m_effects = FernloEffects::forAppearance(AppearanceMode::dark);
    double m_complexWidth = 48;
    HeroTraceSetup m_setup{LumoTracePainter::Inputs{}, std::nullopt};
    LumoTraceItem *m_base = nullptr;
    HeroSweepLayer *m_sweep = nullptr;
    AmbientLoop *m_loop = nullptr;
    QVariantAnimation *m_controller = nullptr;
    QMetaObject::Connection m_settingsConnection;
};

} // namespace korvo::ds
