// A dashboard-authored panel through the model of every renderer: the panel
// is read once, then built as each panel kind over the same frames, and
// every property of each model is read. Nothing may crash or hang, and a
// model is torn down cleanly after it has drawn.
#include "guiapp.h"
#include "harness.h"

#include "core/json/modelreaderror.h"
#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "rendering/panels/bargauge/bargaugemodel.h"
#include "rendering/panels/gauge/gaugepanelmodel.h"
#include "rendering/panels/panelinput.h"
#include "rendering/panels/panelrouter.h"
#include "rendering/panels/piechart/piechartmodel.h"
#include "rendering/panels/row/rowpanelmodel.h"
#include "rendering/panels/stat/statpanelmodel.h"
#include "rendering/panels/statetimeline/statetimelinemodel.h"
#include "rendering/panels/table/tablepanelmodel.h"
#include "rendering/panels/textpanel/textpanelitems.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>

#include <memory>

namespace korvo::fuzz {

namespace {

// tag, value and time columns as the historian answers, with a gap and a
// reading that is not a number.
QList<DataFrame> panelRenderersFrames()
{
    FieldValues tag;
    FieldValues value;
    FieldValues time(true);
    // The last two rows repeat one tag, so the models also meet a tag with more than one row.
    const char *const tags[] = {"filter.f1.dp", "filter.f2.dp", "pump.p1.state", "pump.p1.state"};
    const double values[] = {0.42, 1.7, -3, 0};
    for (int i = 0; i < 4; ++i) {
        tag.appendString(QString::fromLatin1(tags[i]));
        // The fourth row gets a null in place of a number, which puts the gap at the end while the
        // column keeps its four entries.
        if (i == 3)
            value.appendNull();
        else
            value.appendNumber(values[i]);
        // Rows lie one minute apart, at 0, 60, 120 and 180 seconds after the start, all inside the
        // four-minute range that the panels are built with.
        time.appendNumber(1'765'000'000'000.0 + i * 60'000.0);
    }
    FieldValues state;
    state.appendString(QStringLiteral("running"));
    state.appendString(QStringLiteral("stopped"));
    state.appendString(QStringLiteral("running"));
    state.appendString(QStringLiteral("fault"));
    // All four columns hold four entries, so each row of the frame is complete.
    return {DataFrame({Field(QStringLiteral("tag"), FieldType::string, tag),
                       Field(QStringLiteral("value"), FieldType::number, value),
                       Field(QStringLiteral("time"), FieldType::time, time),
                       Field(QStringLiteral("state"), FieldType::string, state)},
                      std::nullopt, QStringLiteral("A"))};
}

// Reads every property (the shared panel-model ones too), as the renderer's
// QML does when it draws.
void readAll(QObject &model)
{
    // Property indexes run through the whole inheritance chain. Starting at QObject's own count
    // skips what QObject declares, yet still covers what the classes between it and the model add.
    const QMetaObject *meta = model.metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        (void)meta->property(i).read(&model);
}

// Takes one model from construction to destruction over the given input. The input is owned by the
// caller and outlives the model, which is destroyed when this function returns.
template<typename Model>
void drawWith(PanelInput &input, bool parserStatus)
{
    auto model = std::make_unique<Model>();
    if constexpr (std::is_base_of_v<QQmlParserStatus, Model>)
        if (parserStatus)
            model->classBegin();
    // The input is set between classBegin and componentComplete, the order in which QML creates an
    // element: begin, assign properties, complete. Models built with parserStatus false get
    // neither call.
    model->setInput(&input);
    if constexpr (std::is_base_of_v<QQmlParserStatus, Model>)
        if (parserStatus)
            model->componentComplete();
    // No QML layout runs here, so the table's width and the pie's body size are given by hand
    // before the properties are read.
    if constexpr (std::is_same_v<Model, TablePanelModel>)
        model->setViewWidth(640);
    if constexpr (std::is_same_v<Model, PiechartModel>)
        model->setBodySize(QSizeF(320, 200));
    readAll(*model);
    // Scoped in and out, as a wall does.
    if constexpr (requires { model->setInScope(true); }) {
        // Properties are read a second time while in scope, as their values may differ then. The
        // model leaves scope again before it is destroyed; a model without setInScope skips this
        // block at compile time.
        model->setInScope(true);
        readAll(*model);
        model->setInScope(false);
    }
}

} // namespace

int panelRenderers(const uint8_t *data, size_t size)
{
    ensureGuiApplication();
    const QJsonDocument document = QJsonDocument::fromJson(bytes(data, size));
    // Unparsable bytes give a null document, which is not an object either, so they end here too.
    if (!document.isObject())
        return 0;
    // Frames and theme are built on the first call and kept for later ones; being const, they give
    // each input the same data to draw.
    static const QList<DataFrame> frames = panelRenderersFrames();
    static const KorvoGrafanaTheme theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    const TimeRange range{QDateTime::fromMSecsSinceEpoch(1'765'000'000'000, Qt::UTC),
                          QDateTime::fromMSecsSinceEpoch(1'765'000'240'000, Qt::UTC), std::nullopt};

    const QStringList kinds{QStringLiteral("stat"),      QStringLiteral("gauge"),    QStringLiteral("bargauge"),
                            QStringLiteral("piechart"),  QStringLiteral("table"),    QStringLiteral("state-timeline"),
                            QStringLiteral("text"),      QStringLiteral("row"),      QStringLiteral("timeseries")};
    for (const QString &kind : kinds) {
        // Each round starts from a fresh copy and overwrites only the type, so options written for
        // one kind also reach the readers of the others.
        QJsonObject object = document.object();
        object.insert(QStringLiteral("type"), kind);
        Panel panel;
        try {
            panel = Panel::fromJson(object);
        } catch (const ModelReadError &) {
            // A refusal ends the whole input, so the kinds that follow are not tried.
            return 0;
        }
        PanelBuildOptions options;
        // The panel's id picks the stale state, so the input can reach both: 7 is stale, 4 is not,
        // and -3 is stale because its remainder is -1, not 0.
        options.isStale = panel.id % 2 != 0;
        const PanelBuild build = buildPanel(frames, panel, theme, range, options);
        require(build.renderer == panelRendererFor(kind), "the kind picks its renderer");
        // Declared before the switch so that it lives longer than the model that points to it.
        PanelInput input(build);
        switch (build.renderer) {
        case PanelRenderer::stat: drawWith<StatPanelModel>(input, false); break;
        case PanelRenderer::gauge: drawWith<GaugePanelModel>(input, false); break;
        case PanelRenderer::bargauge: drawWith<BargaugeModel>(input, true); break;
        case PanelRenderer::piechart: drawWith<PiechartModel>(input, true); break;
        case PanelRenderer::table: drawWith<TablePanelModel>(input, false); break;
        case PanelRenderer::stateTimeline: drawWith<StateTimelineModel>(input, true); break;
        case PanelRenderer::text: drawWith<TextPanelModel>(input, false); break;
        case PanelRenderer::row: drawWith<RowPanelModel>(input, false); break;
        // These two have no model to draw; for them the check ends with the build and its input.
        case PanelRenderer::recorder:
        case PanelRenderer::unsupported: break;
        }
    }
    return 0;
}

} // namespace korvo::fuzz
