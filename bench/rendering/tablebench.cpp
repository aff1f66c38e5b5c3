// The table panel scrolling through 10,000 rows: one scroll step of three
// rows (the lists drop the rows that leave and build the ones that come into
// view), with and without rendering the frame. The live_rows counter shows
// how many row items exist after the run: only the rows in view.
#include "rendering/panels/panelinput.h"
#include "rendering/panels/panelrouter.h"
#include "rendering/panels/table/tablepainteditems.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Turns a row count into a finished table panel: a frame of text, number and time columns,
// combined with a panel definition that colours cells by threshold. It runs before any timing, so
// its cost stays out of the scroll figures.
korvo::PanelBuild tableBenchBuild(int rows)
{
    korvo::FieldValues tag;
    korvo::FieldValues value;
    korvo::FieldValues time(true);
    for (int i = 0; i < rows; ++i) {
        tag.appendString(u"filter.f%1.dp"_s.arg(i % 4 + 1));
        // 37 and 100 share no factor, so each run of 100 rows takes every value from 0.10 to 1.09
        // once, in scattered order: rows 0, 1 and 2 get 0.10, 0.47 and 0.84. Neighbouring rows
        // thus fall on both sides of the 0.8 threshold.
        value.appendNumber(0.1 + (i * 37 % 100) / 100.0);
        time.appendNumber(1'765'000'000'000.0 + i * 60'000.0);
    }
    const korvo::DataFrame frame({korvo::Field(u"tag"_s, korvo::FieldType::string, tag),
                                  korvo::Field(u"value"_s, korvo::FieldType::number, value),
                                  korvo::Field(u"time"_s, korvo::FieldType::time, time)},
                                 std::nullopt, u"A"_s);
    QJsonObject panel{{u"type"_s, u"table"_s}, {u"id"_s, 1}, {u"title"_s, u"Readings"_s},
                      {u"gridPos"_s, QJsonObject{{u"x"_s, 0}, {u"y"_s, 0}, {u"w"_s, 12}, {u"h"_s, 8}}}};
    // The null value marks the base step, which covers everything below the next one. Row 1 at
    // 0.47 is green and row 2 at 0.84 is red, so scrolling keeps bringing in cells of both
    // colours.
    panel.insert(u"fieldConfig"_s,
                 QJsonObject{{u"defaults"_s,
                              QJsonObject{{u"custom"_s, QJsonObject{{u"displayMode"_s, u"color-background"_s}}},
                                          {u"thresholds"_s,
                                           QJsonObject{{u"mode"_s, u"absolute"_s},
                                                       {u"steps"_s, QJsonArray{QJsonObject{{u"color"_s, u"green"_s},
                                                                                           {u"value"_s, QJsonValue()}},
                                                                               QJsonObject{{u"color"_s, u"red"_s},
                                                                                           {u"value"_s, 0.8}}}}}}}},
                             {u"overrides"_s, QJsonArray()}});
    const korvo::TimeRange range{QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), QDateTime::fromMSecsSinceEpoch(1, Qt::UTC),
                                 std::nullopt};
    return korvo::buildPanel({frame}, korvo::Panel::fromJson(panel),
                             korvo::KorvoGrafanaTheme::forAppearance(korvo::ds::AppearanceMode::dark), range);
}

// Holds a live table in a window for as long as a benchmark runs. The engine is declared first and
// so destroyed last, after the objects made with it, and the input outlives the panel that points
// to it. The two list pointers own nothing and die with the panel.
struct TableBenchScene {
    QQmlEngine engine;
    std::unique_ptr<korvo::PanelInput> input;
    std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();
    std::unique_ptr<QQuickItem> panel;
    QQuickItem *frozen = nullptr;
    QQuickItem *rest = nullptr;

    explicit TableBenchScene(int rows)
    {
        engine.addImportPath(u"qrc:/qt/qml"_s);
        input = std::make_unique<korvo::PanelInput>(tableBenchBuild(rows));
        QQmlComponent component(&engine);
        component.setData("import Korvo.Rendering\nTablePanel {}", QUrl(u"qrc:/bench/table.qml"_s));
        // The input is passed as an initial property so that bindings find it when they are first
        // evaluated. The caller owns the created object, hence the unique_ptr; a failed load
        // leaves it null and ends the program with the component's errors.
        panel.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"input"_s, QVariant::fromValue(input.get())}})));
        if (!panel)
            qFatal("%s", qPrintable(component.errorString()));
        window->resize(640, 400);
        // This sets only the visual parent. Ownership stays with the unique_ptr, which is why the
        // destructor handles the panel itself.
        panel->setParentItem(window->contentItem());
        panel->setSize(QSizeF(640, 400));
        window->show();
        QCoreApplication::processEvents();
        frozen = panel->findChild<QQuickItem *>(u"korvo-table-frozen"_s);
        rest = panel->findChild<QQuickItem *>(u"korvo-table-rest"_s);
        // One full layout and one grabbed frame here keep the cost of the first rows and the first
        // render out of the timed steps.
        layOut();
        (void)window->grabWindow();
    }
    ~TableBenchScene()
    {
        // The panel goes first, while the window whose content item is its visual parent still
        // exists.
        panel.reset();
        window.reset();
    }

    void layOut()
    {
        // Lays the lists out at once instead of waiting for the next frame, so the runs without
        // rendering also pay for building the rows that come into view.
        QMetaObject::invokeMethod(rest, "forceLayout");
        QMetaObject::invokeMethod(frozen, "forceLayout");
    }

    // Three rows down, back to the top at the end.
    void step()
    {
        // The largest scroll offset that still fills the view. A step adds 3 * 36 = 108 px, and
        // one that would pass the end goes back to 0, which replaces every visible row instead of
        // three. With 10,000 rows that happens once in thousands of steps.
        const double end = rest->property("contentHeight").toDouble() - rest->height();
        double y = rest->property("contentY").toDouble() + 3 * 36.0;
        if (y > end)
            y = 0;
        // The order matters: move, lay out, then delete. No event loop runs between steps, so
        // without the explicit delivery of deferred deletes the old rows would pile up and inflate
        // live_rows.
        rest->setProperty("contentY", y);
        layOut();
        // Rows that leave are deleted later, as after a frame.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void BM_TableScrollStep10k(benchmark::State &state)
{
    TableBenchScene scene(10'000);
    // Argument 0 times the scroll step alone. Argument 1 adds grabWindow, which renders the frame
    // and also reads it back into an image.
    const bool render = state.range(0) != 0;
    for (auto _ : state) {
        scene.step();
        if (render)
            benchmark::DoNotOptimize(scene.window->grabWindow());
    }
    // Read while the scene is still in scope, since its destructor takes the rows away.
    state.counters["live_rows"] = korvo::TableRowItem::liveCount();
    // An estimate to hold live_rows against: the rows that fit, one more for a row cut at both
    // edges, for two lists. A height of 364 gives ceil(10.1) + 1 = 12 rows a list, 24 in all.
    state.counters["rows_in_view"] = 2 * (std::ceil(scene.rest->height() / 36.0) + 1);
    state.counters["rows"] = 10'000;
}
BENCHMARK(BM_TableScrollStep10k)->Arg(0)->Arg(1)->ArgName("render")->Unit(benchmark::kMicrosecond);

} // namespace
