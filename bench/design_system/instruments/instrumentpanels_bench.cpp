// A dashboard of 40 instrument panels in one offscreen window (8 × 5 cells
// of 200 × 150, the four forms and six kinds of reading mixed), rendered by
// Qt Quick's software renderer on the calling thread.
//
// A full frame: every painted item of the window (tile texts, band tracks
// and pointers, mark labels, glyphs) marked dirty, then the window polished,
// synced and rendered into an image. New readings: all 40 values change
// (each tile fits its layout again and paints its texts), then a frame. A
// glide step: Qt's animation clock moved on by one 16 ms frame while all 40
// pointers glide, then a frame; its counters say what the step painted. An
// idle frame (nothing dirty) is the renderer's own cost; a compose frame
// draws the whole window again from the items' textures (a new background
// colour); item paint is the painted items alone, without composition.
#include "design_system/components/instruments/instrumentbanditem.h"
#include "design_system/components/instruments/instrumenttileitem.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/motion/korvomotionsettings.h"
#include "design_system/painters/imagepainteditem.h"

#include "qml/steppedanimationdriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

Q_IMPORT_QML_PLUGIN(Korvo_DesignSystemPlugin)

using namespace korvo::ds;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPanelCount = 40;

constexpr auto kDashboardQml = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Rectangle {
    id: root
    property var readings: []
    property var forms: []
    width: 1672; height: 830
    color: Fernlo.colors.background
    Grid {
        x: 8; y: 8; columns: 8; spacing: 8
        Repeater {
            model: root.readings.length
            InstrumentPanel {
                required property int index
                objectName: "panel"
                width: 200; height: 150
                reading: root.readings[index]
                form: root.forms[index]
            }
        }
    }
}
)";

QList<InstrumentSegment> panelBenchSegments()
{
    const double inf = std::numeric_limits<double>::infinity();
    return {{{-inf, 10, QColor(0xD6, 0x35, 0x28)}, InstrumentFamily::alarm},
            {{10, 25, QColor(0xFF, 0xC5, 0x3D)}, InstrumentFamily::warning},
            {{25, 75, QColor(0x22, 0xC5, 0x5E)}, InstrumentFamily::neutral},
            {{75, 90, QColor(0xFF, 0xC5, 0x3D)}, InstrumentFamily::warning},
            {{90, inf, QColor(0xD6, 0x35, 0x28)}, InstrumentFamily::alarm}};
}

// Panel i's reading; `shift` moves the value inside its band, so a glide
// leaves the band's segments and marks as they were.
InstrumentReading panelBenchReading(int i, double shift)
{
    static const QString labels[] = {u"Boiler feed pump discharge pressure"_s, u"Drum level"_s,
                                     u"Condensate return temperature"_s, u"Stack O2"_s,
                                     u"Cooling tower fan speed"_s, u"Header"_s};
    const int kind = i % 6;
    const QString label = labels[(i / 6 + kind) % 6];
    using F = InstrumentFamily;
    using D = InstrumentDirection;
    double value = 40 + (i % 7) * 4 + shift;
    F family = F::neutral;
    D direction = D::none;
    bool outer = false;
    std::optional<int> active = 2;
    std::optional<QString> limit;
    switch (kind) {
    case 1: // warning, high
        value = 78 + (i % 3) + shift / 4;
        family = F::warning;
        direction = D::high;
        active = 3;
        limit = u"75"_s;
        break;
    case 2: // alarm, high-high
        value = 93 + (i % 4) + shift / 8;
        family = F::alarm;
        direction = D::high;
        outer = true;
        active = 4;
        limit = u"90"_s;
        break;
    default:
        break;
    }
    const bool mapped = kind == 3;
    const bool stale = kind == 4;
    const bool noData = kind == 5;
    if (noData) {
        value = std::numeric_limits<double>::quiet_NaN();
        active.reset();
    }
    if (mapped) {
        family = i % 2 ? F::alarm : F::neutral;
        active.reset();
    }
    return InstrumentReading(label, noData ? QString() : QString::number(value, 'f', 1), std::nullopt, u" bar"_s,
                             value, family, direction, outer, mapped,
                             mapped ? std::optional(family == F::alarm ? u"TRIPPED"_s : u"Running"_s) : std::nullopt,
                             true, 0.0, 100.0, panelBenchSegments(), active, false, stale, noData, limit, i % 9 == 0,
                             {});
}

// The painted items and the panels at or below `item`.
void panelBenchItems(QQuickItem *item, QList<korvo::ds::ImagePaintedItem *> &painted, QList<QQuickItem *> &panels)
{
    if (auto *p = qobject_cast<korvo::ds::ImagePaintedItem *>(item))
        painted.append(p);
    if (item->objectName() == u"panel"_s)
        panels.append(item);
    for (QQuickItem *child : item->childItems())
        panelBenchItems(child, painted, panels);
}

struct PanelDashboard {
    std::unique_ptr<korvo::testing::SteppedAnimationDriver> clock;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QList<QQuickItem *> panels;
    QList<korvo::ds::ImagePaintedItem *> painted;
    QList<InstrumentTileItem *> texts;
    QList<InstrumentBandItem *> bands;
    double shift = 0;

    PanelDashboard()
    {
        registerDesignSystemFonts();
        clock = std::make_unique<korvo::testing::SteppedAnimationDriver>();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(u"qrc:/qt/qml"_s);
        auto *motion = new KorvoMotionSettings(engine.get());
        KorvoMotionSettings::install(engine.get(), motion);
        window = std::make_unique<QQuickWindow>();
        window->resize(1672, 830);

        QVariantList readings;
        QVariantList forms;
        const InstrumentForm order[] = {InstrumentForm::comfortable, InstrumentForm::phone, InstrumentForm::stacked,
                                        InstrumentForm::ledger};
        for (int i = 0; i < kPanelCount; ++i) {
            readings.append(QVariant::fromValue(panelBenchReading(i, 0)));
            forms.append(static_cast<int>(order[(i / 2) % 4]));
        }
        QQmlComponent component(engine.get());
        component.setData(QByteArray(kDashboardQml), QUrl(u"qrc:/bench/dashboard.qml"_s));
        auto *root = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"readings"_s, readings}, {u"forms"_s, forms}}));
        if (!root)
            qFatal("dashboard: %s", qPrintable(component.errorString()));
        root->setParent(window.get());
        root->setParentItem(window->contentItem());
        window->show();
        panelBenchItems(root, painted, panels);
        for (QQuickItem *panel : panels) {
            if (auto *text = panel->findChild<InstrumentTileItem *>())
                texts.append(text);
            bands.append(panel->findChild<InstrumentBandItem *>(u"tileBand"_s));
        }
        if (panels.size() != kPanelCount || texts.size() != kPanelCount)
            qFatal("dashboard: %lld panels, %lld tiles", qlonglong(panels.size()), qlonglong(texts.size()));
        frame();
    }

    void frame() { (void)window->grabWindow(); }

    // New values for all 40 panels, each inside its band.
    void newReadings()
    {
        shift = shift > 0 ? 0 : 6;
        for (int i = 0; i < panels.size(); ++i)
            panels[i]->setProperty("reading", QVariant::fromValue(panelBenchReading(i, shift)));
    }

    [[nodiscard]] int textPaints() const
    {
        int n = 0;
        for (const InstrumentTileItem *t : texts)
            n += t->paintCount();
        return n;
    }
    [[nodiscard]] int trackPaints() const
    {
        int n = 0;
        for (const InstrumentBandItem *b : bands)
            n += b && b->trackItem() ? b->trackItem()->paintCount() : 0;
        return n;
    }
    [[nodiscard]] int pointerPaints() const
    {
        int n = 0;
        for (const InstrumentBandItem *b : bands)
            n += b && b->pointerItem() ? b->pointerItem()->paintCount() : 0;
        return n;
    }
    [[nodiscard]] int gliding() const
    {
        int n = 0;
        for (const InstrumentBandItem *b : bands)
            n += b && b->isGliding() ? 1 : 0;
        return n;
    }
};

PanelDashboard *panelDashboardInstance = nullptr;

void dropPanelDashboard()
{
    delete panelDashboardInstance;
    panelDashboardInstance = nullptr;
}

PanelDashboard &panelDashboard()
{
    if (!panelDashboardInstance) {
        panelDashboardInstance = new PanelDashboard;
        // Before the application goes, the window and engine go.
        qAddPostRoutine(dropPanelDashboard);
    }
    return *panelDashboardInstance;
}

void BM_PanelDashboardIdleFrame(benchmark::State &state)
{
    PanelDashboard &d = panelDashboard();
    for (auto _ : state)
        d.frame();
}
BENCHMARK(BM_PanelDashboardIdleFrame)->Unit(benchmark::kMillisecond);

void BM_PanelDashboardFullFrame(benchmark::State &state)
{
    PanelDashboard &d = panelDashboard();
    for (auto _ : state) {
        for (korvo::ds::ImagePaintedItem *item : d.painted)
            item->update();
        d.frame();
    }
    state.counters["painted_items"] = double(d.painted.size());
    state.counters["shown_painted_items"] = double(
        std::count_if(d.painted.cbegin(), d.painted.cend(), [](const korvo::ds::ImagePaintedItem *item) { return item->isVisible(); }));
}
BENCHMARK(BM_PanelDashboardFullFrame)->Unit(benchmark::kMillisecond);

// The whole window composed again from the items' textures as they are:
// the background's colour changes, nothing is painted again.
void BM_PanelDashboardComposeFrame(benchmark::State &state)
{
    PanelDashboard &d = panelDashboard();
    QQuickItem *root = d.window->contentItem()->childItems().constFirst();
    const QColor colors[] = {root->property("color").value<QColor>(), QColor(0x07, 0x0D, 0x13)};
    int frame = 0;
    const int paintsBefore = d.textPaints() + d.trackPaints();
    for (auto _ : state) {
        root->setProperty("color", colors[++frame % 2]);
        d.frame();
    }
    root->setProperty("color", colors[0]);
    d.frame();
    state.counters["item_repaints"] = double(d.textPaints() + d.trackPaints() - paintsBefore);
}
BENCHMARK(BM_PanelDashboardComposeFrame)->Unit(benchmark::kMillisecond);

void BM_PanelDashboardNewReadings(benchmark::State &state)
{
    PanelDashboard &d = panelDashboard();
    const int textsBefore = d.textPaints();
    for (auto _ : state) {
        d.newReadings();
        d.frame();
    }
    state.counters["text_repaints_per_frame"] =
        double(d.textPaints() - textsBefore) / double(std::max<int64_t>(state.iterations(), 1));
    d.clock->advance(1000); // let the glides end
    d.frame();
}
BENCHMARK(BM_PanelDashboardNewReadings)->Unit(benchmark::kMillisecond);

void BM_PanelDashboardGlideStep(benchmark::State &state)
{
    PanelDashboard &d = panelDashboard();
    int steps = 0;
    int glidingBands = 0;
    int texts = 0;
    int tracks = 0;
    int pointers = 0;
    int frameInGlide = 16;
    for (auto _ : state) {
        if (frameInGlide == 16) {
            // A new glide of all 40 pointers, started outside the timing.
            state.PauseTiming();
            d.clock->advance(1000);
            d.frame();
            d.newReadings();
            d.frame();
            frameInGlide = 0;
            state.ResumeTiming();
        }
        const int textBefore = d.textPaints();
        const int trackBefore = d.trackPaints();
        const int pointerBefore = d.pointerPaints();
        const int glidingBefore = d.gliding();
        d.clock->advance(16);
        d.frame();
        ++frameInGlide;
        ++steps;
        glidingBands += glidingBefore;
        texts += d.textPaints() - textBefore;
        tracks += d.trackPaints() - trackBefore;
        pointers += d.pointerPaints() - pointerBefore;
    }
    state.counters["text_repaints_per_step"] = double(texts) / steps;
    state.counters["track_repaints_per_step"] = double(tracks) / steps;
    state.counters["pointer_repaints_per_step"] = double(pointers) / steps;
    state.counters["gliding_bands_per_step"] = double(glidingBands) / steps;
}
BENCHMARK(BM_PanelDashboardGlideStep)->Unit(benchmark::kMillisecond);

// The items' own painting in a full frame, each into an image of its size:
// what the CPU does for a frame when a GPU composes the textures. The
// counter gives the tiles' text share.
void BM_PanelDashboardItemPaint(benchmark::State &state)
{
    PanelDashboard &d = panelDashboard();
    QList<QImage> images;
    for (korvo::ds::ImagePaintedItem *item : d.painted) {
        images.append(QImage(item->size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied));
    }
    qint64 textNs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        for (int i = 0; i < d.painted.size(); ++i) {
            korvo::ds::ImagePaintedItem *item = d.painted[i];
            const bool text = qobject_cast<InstrumentTileTextItem *>(item) != nullptr;
            if (text)
                timer.start();
            images[i].fill(Qt::transparent);
            QPainter p(&images[i]);
            p.setRenderHint(QPainter::Antialiasing, item->antialiasing());
            item->paint(&p);
            p.end();
            if (text)
                textNs += timer.nsecsElapsed();
        }
    }
    state.counters["tile_text_ms"] = benchmark::Counter(double(textNs) / 1e6 / double(state.iterations()));
}
BENCHMARK(BM_PanelDashboardItemPaint)->Unit(benchmark::kMillisecond);

} // namespace
