/*
 * Tests the radial gauge panel at two levels. The GaugeBody tests call gaugeBodyOf directly and
 * check the value, text, scale, bands, colour and state that it derives from frames and a panel.
 * The GaugePanelTest cases send the same kind of data through buildPanel and a PanelInput into a
 * QML document, then check which form is shown, what colour is painted and whether the gauge fits
 * its body. Most times derive from one fixed moment, so results don't depend on the clock. The
 * picture tests also save each grabbed window as a PNG for viewing.
 */
#include "rendering/panels/gauge/gaugebody.h"
#include "rendering/panels/gauge/gaugepanelmodel.h"
#include "rendering/panels/gauge/gaugesizing.h"
#include "rendering/panels/panelinput.h"

#include "design_system/components/instruments/korvogaugeitem.h"
#include "design_system/theme/fernlo.h"
#include "qml/qmlfixture.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

// Demo-site gauges.
constexpr const char *kGaugeLevelJson = R"({"type": "gauge", "gridPos": {"h": 4, "w": 6, "x": 0, "y": 0}, "id": 2, "title": "Intake well level",
  "fieldConfig": {"defaults": {"unit": "percent", "min": 0, "max": 100, "thresholds": {"mode": "absolute", "steps": [
    {"color": "red", "value": null}, {"color": "orange", "value": 25}, {"color": "green", "value": 40},
    {"color": "orange", "value": 85}]}}, "overrides": []},
  "options": {"reduceOptions": {"calcs": ["lastNotNull"]}, "showThresholdMarkers": true}})";
// The steps cut the scale 0 to 2 into five bands: red to 0.2, orange to 0.5, green to 1.2, orange
// to 1.5 and red to 2.
constexpr const char *kGaugeChlorineJson = R"({"type": "gauge", "gridPos": {"h": 4, "w": 6, "x": 0, "y": 0}, "id": 6, "title": "Free chlorine residual",
  "fieldConfig": {"defaults": {"unit": "suffix:mg/L", "decimals": 2, "min": 0, "max": 2, "thresholds": {"mode": "absolute",
    "steps": [{"color": "red", "value": null}, {"color": "orange", "value": 0.2}, {"color": "green", "value": 0.5},
    {"color": "orange", "value": 1.2}, {"color": "red", "value": 1.5}]}}, "overrides": []},
  "options": {"reduceOptions": {"calcs": ["lastNotNull"]}}})";

// The shared reference moment: sample times count back from it, the time range ends at it, and
// stale builds use it as their timestamp.
const QDateTime kGaugeAt = QDateTime(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC);

// Rows are a minute apart and end one minute before kGaugeAt; with three rows they lie at minus 3,
// minus 2 and minus 1 minutes. An empty field list gives a frame with only a time column, which
// the tests use as the case without data.
QList<DataFrame> gaugeFrames(const QList<Field> &valueFields, int rows)
{
    FieldValues times(true);
    for (int i = 0; i < rows; ++i)
        times.appendNumber(static_cast<double>(kGaugeAt.addSecs(60 * (i - rows)).toMSecsSinceEpoch()));
    QList<Field> fields{Field(u"time"_s, FieldType::time, times)};
    fields.append(valueFields);
    return {DataFrame(fields, std::nullopt, u"A"_s)};
}

Field gaugeNumbers(const QList<double> &series, const QString &name = u"value"_s)
{
    FieldValues values;
    for (const double v : series)
        values.appendNumber(v);
    return Field(name, FieldType::number, values);
}

Panel gaugePanel(const char *json) { return Panel::fromJson(QJsonDocument::fromJson(json).object()); }

// Built on first use and then shared, so the expected colours in the tests come from the very
// theme that gaugeBody passes on.
const KorvoGrafanaTheme &gaugeTheme()
{
    static const KorvoGrafanaTheme theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    return theme;
}

ds::KorvoGaugeInputs gaugeBody(const QList<DataFrame> &frames, const Panel &panel, bool stale = false)
{
    return gaugeBodyOf(frames, panel, gaugeTheme(), ds::FernloColors::dark(), stale);
}

// A value inside the scale, followed by NaN. lastNotNull has to step over the NaN and return 0.9.
TEST(GaugeBody, ShowsTheReducedValueWithTheDefaultsBandsAndColour)
{
    const ds::KorvoGaugeInputs gauge =
        gaugeBody(gaugeFrames({gaugeNumbers({0.7, 0.9, std::nan("")})}, 3), gaugePanel(kGaugeChlorineJson));
    EXPECT_DOUBLE_EQ(gauge.value, 0.9);
    // Number and unit are separate texts so they can be drawn differently. The unit keeps its
    // leading space, and joining the two gives the full reading.
    EXPECT_EQ(gauge.valueText, u"0.90"_s);
    EXPECT_EQ(gauge.unit, u" mg/L"_s);
    EXPECT_EQ(gauge.min, 0);
    EXPECT_EQ(gauge.max, 2);
    ASSERT_EQ(gauge.bands.size(), 5);
    // Each band runs from its own step to the next one. The value 0.9 lies in this band from 0.5
    // to 1.2, so the gauge takes the same green.
    EXPECT_EQ(gauge.bands[2].from, 0.5);
    EXPECT_EQ(gauge.bands[2].to, 1.2);
    EXPECT_EQ(gauge.bands[2].color, gaugeParseColor(gaugeTheme().getColorByName(u"green"_s)));
    EXPECT_EQ(gauge.color, gaugeParseColor(gaugeTheme().getColorByName(u"green"_s)));
    EXPECT_EQ(gauge.state, ds::GaugeState::normal);
    EXPECT_EQ(gauge.title, u"Free chlorine residual"_s);
    // The same reading reports stale in place of normal once the flag is set.
    EXPECT_EQ(gaugeBody(gaugeFrames({gaugeNumbers({0.9})}, 1), gaugePanel(kGaugeChlorineJson), true).state,
              ds::GaugeState::stale);
}

TEST(GaugeBody, EmptyGaugeWithoutValueFieldOrDefaults)
{
    const ds::KorvoGaugeInputs timeOnly = gaugeBody(gaugeFrames({}, 3), gaugePanel(kGaugeChlorineJson));
    // No value is expressed as NaN and not as 0, which would be a valid reading on this scale.
    EXPECT_TRUE(std::isnan(timeOnly.value));
    EXPECT_EQ(timeOnly.state, ds::GaugeState::noData);
    EXPECT_EQ(timeOnly.valueText, QString());
    EXPECT_EQ(timeOnly.max, 2); // the authored scale stays
    EXPECT_TRUE(timeOnly.bands.isEmpty());
    EXPECT_EQ(timeOnly.color, ds::FernloColors::dark().textPrimary);

    Panel bare = gaugePanel(kGaugeChlorineJson);
    // Removing the config discards the gauge's value even though the frame has a number: the state
    // becomes noData and the scale ends at 100.
    bare.fieldConfig.reset();
    bare.title.clear();
    const ds::KorvoGaugeInputs noConfig = gaugeBody(gaugeFrames({gaugeNumbers({5})}, 1), bare);
    EXPECT_EQ(noConfig.state, ds::GaugeState::noData);
    EXPECT_EQ(noConfig.max, 100);
    EXPECT_EQ(noConfig.title, QString());
}

// The value field is the first one that isn't time, whatever its type, and only the panel's
// defaults format it.
TEST(GaugeBody, FirstNonTimeFieldAndDefaultsAloneDecide)
{
    // A text field first is the value field: NaN on the gauge, the display's text shown.
    FieldValues words;
    words.appendString(u"OPEN"_s);
    const ds::KorvoGaugeInputs text = gaugeBody(
        gaugeFrames({Field(u"state"_s, FieldType::string, words), gaugeNumbers({40})}, 1), gaugePanel(kGaugeLevelJson));
    // OPEN can't be placed on the scale, so the value is NaN, yet the state is normal because the
    // field does have data. The number field after it isn't used as a substitute.
    EXPECT_TRUE(std::isnan(text.value));
    EXPECT_EQ(text.state, ds::GaugeState::normal);

    // An override of the value field plays no part.
    QJsonObject json = QJsonDocument::fromJson(kGaugeLevelJson).object();
    QJsonObject config = json.value(u"fieldConfig"_s).toObject();
    config.insert(u"overrides"_s, QJsonArray{QJsonObject{
                                      {u"matcher"_s, QJsonObject{{u"id"_s, u"byName"_s}, {u"options"_s, u"value"_s}}},
                                      {u"properties"_s, QJsonArray{QJsonObject{{u"id"_s, u"unit"_s}, {u"value"_s, u"bar"_s}}}}}});
    json.insert(u"fieldConfig"_s, config);
    const ds::KorvoGaugeInputs level = gaugeBody(gaugeFrames({gaugeNumbers({62})}, 1), Panel::fromJson(json));
    // The override would turn the unit into bar. The result still reads 62%, which shows that only
    // the defaults were applied.
    EXPECT_EQ(level.valueText + level.unit, u"62%"_s);

    // min above max: no bands, still a gauge.
    Panel inverted = gaugePanel(kGaugeLevelJson);
    // An inverted scale leaves no interval for a band to cover, so the list has to be empty and
    // not hold reversed bands.
    inverted.fieldConfig->defaults.min = 100;
    inverted.fieldConfig->defaults.max = 0;
    EXPECT_TRUE(gaugeBody(gaugeFrames({gaugeNumbers({62})}, 1), inverted).bands.isEmpty());
    Panel noSteps = gaugePanel(kGaugeLevelJson);
    noSteps.fieldConfig->defaults.thresholds.reset();
    EXPECT_TRUE(gaugeBody(gaugeFrames({gaugeNumbers({62})}, 1), noSteps).bands.isEmpty());
}

TEST(GaugeBody, ParsesColourTexts)
{
    const QRgb grey = kGaugeUnreadableColor;
    // Expected values are written as alpha, red, green, blue. In #0f0 each digit is doubled; in
    // #33669980 the trailing 80 moves to the front as alpha; rgb 10, 20, 30 is 0A, 14, 1E in hex;
    // and alpha 0.5 becomes 128, or 0x80. A colour name gives the fallback grey, so names must go
    // through the theme's getColorByName first.
    const QList<std::pair<QString, QRgb>> cases{
        {u"#0f0"_s, 0xFF00FF00},
        {u" #336699 "_s, 0xFF336699},
        {u"#33669980"_s, 0x80336699}, // alpha last
        {u"rgb(10, 20, 30)"_s, 0xFF0A141E},
        {u"rgba(10, 20, 30, 0.5)"_s, 0x800A141E},
        {u"#12345"_s, 0x00012345}, // any other count of digits: a number, alpha highest
        {u"green"_s, grey},
        {u"#zz"_s, grey},
        {u""_s, grey},
    };
    for (const auto &[text, rgba] : cases)
        EXPECT_EQ(gaugeParseColor(text).rgba(), rgba) << text.toStdString();
}

// Holds both forms at once, each with its own GaugePanel on the same input, and shows one of them
// depending on scoped. Lookups have to tell the two apart by object name or visibility.
constexpr const char *kGaugeDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

Rectangle {
    id: root
    required property PanelInput panelInput
    property bool scoped: false
    color: Fernlo.colors.background
    InstrumentPresentationScope {
        anchors.fill: parent
        visible: root.scoped
        GaugePanel {
            objectName: "scoped-panel"
            x: 12; y: 12; width: root.width - 24; height: root.height - 24
            input: root.panelInput
        }
    }
    GaugePanel {
        objectName: "panel"
        x: 12; y: 12; width: root.width - 24; height: root.height - 24
        input: root.panelInput
        visible: !root.scoped
    }
}
)";

// The theme must match the appearance later passed to show, or the gauge and its surroundings
// would use different palettes. The stale timestamp is set only for stale builds.
PanelBuild gaugeBuild(const char *json, const QList<DataFrame> &frames, ds::AppearanceMode mode, bool stale)
{
    PanelBuildOptions options;
    options.isStale = stale;
    if (stale)
        options.staleTimestamp = kGaugeAt;
    return buildPanel(frames, gaugePanel(json), KorvoGrafanaTheme::forAppearance(mode),
                      TimeRange{kGaugeAt.addSecs(-3600), kGaugeAt, std::nullopt}, options);
}

// Loads the document for one build at a time and keeps every input alive until the window is gone.
class GaugePanelTest : public ::testing::Test {
protected:
    // Returns the document's root, or null when loading failed. On success model is replaced, and
    // it is null when the wanted panel has none.
    QQuickItem *show(PanelBuild build, QSize size, bool scoped, ds::AppearanceMode mode = ds::AppearanceMode::dark)
    {
        inputs.push_back(std::make_unique<PanelInput>(std::move(build)));
        QQuickItem *root = fixture.showSource(
            kGaugeDocument, size, {{u"panelInput"_s, QVariant::fromValue(inputs.back().get())}, {u"scoped"_s, scoped}});
        if (!root)
            return nullptr;
        ds::Fernlo::of(root)->setAppearance(mode);
        fixture.settle();
        // Searches below the panel that is showing. A search from the root could return the model
        // of the hidden panel instead.
        QQuickItem *panel = fixture.itemIn(root, scoped ? u"scoped-panel"_s : u"panel"_s);
        model = panel ? panel->findChild<GaugePanelModel *>() : nullptr;
        return root;
    }

    // Declared before the fixture so that it is destroyed after it; the QML holds plain pointers
    // to these inputs.
    std::vector<std::unique_ptr<PanelInput>> inputs;
    testing::QmlFixture fixture{testing::QmlFixtureOptions{.appFonts = true, .reduceMotion = true}};
    GaugePanelModel *model = nullptr;
};

// One build is shown three times: plain, inside a scope, and inside a scope in a low window. Only
// the surroundings change, so each difference comes from the scope or the height.
TEST_F(GaugePanelTest, RadialOutsideAScopeInstrumentInside)
{
    const PanelBuild build = gaugeBuild(kGaugeLevelJson, gaugeFrames({gaugeNumbers({30, 62})}, 2),
                                        ds::AppearanceMode::dark, false);
    ASSERT_NE(show(build, QSize(300, 240), false), nullptr);
    ASSERT_NE(model, nullptr);
    auto *gauge = qobject_cast<ds::KorvoGaugeItem *>(fixture.visibleItem(u"korvo-gauge"_s));
    ASSERT_NE(gauge, nullptr);
    // The last of the two samples, 30 and 62, with the percent sign kept apart as the unit.
    EXPECT_EQ(gauge->valueText(), u"62"_s);
    EXPECT_EQ(gauge->unit(), u"%"_s);
    EXPECT_EQ(gauge->inputs().bands.size(), 4);
    EXPECT_EQ(gauge->title(), u"Intake well level"_s);
    auto *sized = qobject_cast<GaugeSized *>(fixture.visibleItem(u"korvo-gauge-sized"_s));
    ASSERT_NE(sized, nullptr);
    // The size class is chosen by the sizing item around the gauge; equality shows that it arrives
    // at the gauge.
    EXPECT_EQ(gauge->sizeClass(), sized->sizeClass());
    EXPECT_EQ(fixture.visibleItem(u"korvo-gauge-instrument"_s), nullptr);

    ASSERT_NE(show(build, QSize(300, 240), true), nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(fixture.visibleItem(u"korvo-gauge"_s), nullptr);
    EXPECT_NE(fixture.visibleItem(u"korvo-gauge-instrument"_s), nullptr);
    ASSERT_TRUE(model->instrument());
    EXPECT_EQ(model->instrument()->reading.label(), u"Intake well level"_s);
    EXPECT_FALSE(model->instrument()->reading.isPrimary());
    EXPECT_FALSE(model->tooltip().isEmpty());

    // A low cell's form reaches the instrument panel itself.
    ASSERT_NE(show(build, QSize(300, 60), true), nullptr);
    QQuickItem *instrument = fixture.visibleItem(u"korvo-gauge-instrument"_s);
    ASSERT_NE(instrument, nullptr);
    QQuickItem *tile = korvo::testing::QmlFixture::itemIn(instrument, u"instrumentPanelTile"_s);
    ASSERT_NE(tile, nullptr);
    // An enum property arrives from QML as an integer, hence the cast on the expected side.
    EXPECT_EQ(tile->property("form").toInt(), static_cast<int>(ds::InstrumentForm::ledger));
}

// The appearances the picture tests draw in, with their file-name words.
const QList<std::pair<ds::AppearanceMode, QString>> &gaugeShotModes()
{
    static const QList<std::pair<ds::AppearanceMode, QString>> modes{
        {ds::AppearanceMode::dark, u"dark"_s},
        {ds::AppearanceMode::light, u"light"_s},
        {ds::AppearanceMode::highContrast, u"highContrast"_s}};
    return modes;
}

// One gauge to draw: a panel, its frames and whether they are stale.
struct GaugeShot {
    // Becomes part of the picture's file name, so it must be unique within a list; one test also
    // selects its colour check by the name level.
    QString name;
    // A plain pointer, not owned, so it must refer to text that outlives the shot, such as the
    // JSON constants above.
    const char *json;
    QList<DataFrame> frames;
    bool stale;
};

// The demo gauges in every appearance at three sizes, as radial gauges and
// as instruments; each picture must show the value arc's colour.
TEST_F(GaugePanelTest, RendersTheDemoGaugesInEveryAppearance)
{
    const QString dir = qEnvironmentVariable("KORVO_TEST_TMP", QDir::tempPath()) + u"/gauge"_s;
    ASSERT_TRUE(QDir().mkpath(dir));
    const QList<std::pair<ds::AppearanceMode, QString>> &modes = gaugeShotModes();
    // The cases reach different states: 62 is in the green range from 40 to 85, 1.3 is in the
    // upper orange range from 1.2 to 1.5, 0.8 is stale, and the last one has only a time column.
    const QList<GaugeShot> shots{{u"level"_s, kGaugeLevelJson, gaugeFrames({gaugeNumbers({55, 62})}, 2), false},
                            {u"chlorine-high"_s, kGaugeChlorineJson, gaugeFrames({gaugeNumbers({1.3})}, 1), false},
                            {u"chlorine-stale"_s, kGaugeChlorineJson, gaugeFrames({gaugeNumbers({0.8})}, 1), true},
                            {u"nodata"_s, kGaugeLevelJson, gaugeFrames({}, 2), false}};
    const QList<QSize> sizes{QSize(320, 300), QSize(260, 170), QSize(200, 110)};
    for (const bool scoped : {false, true}) {
        for (const auto &[mode, modeName] : modes) {
            for (const GaugeShot &shot : shots) {
                for (const QSize size : sizes) {
                    // The largest size is drawn only as a radial gauge. That leaves 3 x 4 x 3 = 36
                    // plain pictures and 3 x 4 x 2 = 24 scoped ones.
                    if (scoped && size == sizes[0])
                        continue;
                    ASSERT_NE(show(gaugeBuild(shot.json, shot.frames, mode, shot.stale), size, scoped, mode), nullptr);
                    ASSERT_NE(model, nullptr);
                    const QImage image = fixture.window->grabWindow();
                    // Limited to the shot with a fresh value in the radial form; the other
                    // pictures are only grabbed and saved.
                    if (!scoped && shot.name == u"level"_s) {
                        // Some pixel carries the value colour (the arc).
                        const QColor arc = model->color();
                        bool found = false;
                        // Looks at every second pixel in both directions, a quarter of the
                        // picture, and stops at the first hit. The match is exact, so blended edge
                        // pixels don't count.
                        for (int y = 0; y < image.height() && !found; y += 2) {
                            for (int x = 0; x < image.width() && !found; x += 2)
                                found = image.pixelColor(x, y).rgb() == arc.rgb();
                        }
                        EXPECT_TRUE(found) << modeName.toStdString() << " " << size.width();
                    }
                    EXPECT_TRUE(image.save(u"%1/gauge-%2%3-%4-%5x%6.png"_s
                                               .arg(dir, scoped ? u"scoped-"_s : QString(), shot.name, modeName)
                                               .arg(size.width())
                                               .arg(size.height())));
                }
            }
        }
    }
}

// What the radial gauge paints, in scene coordinates: its ring and its
// value lockup.
QRectF gaugeDrawnRect(const ds::KorvoGaugeItem &gauge)
{
    const ds::KorvoGaugeFace &face = gauge.face();
    // An empty lockup box is left out on purpose: QRectF skips only null rectangles when uniting,
    // so a box with a position but no area could stretch the result and fail the fit check.
    const QRectF local = face.lockupBox.isEmpty() ? face.ringBox : face.ringBox.united(face.lockupBox);
    return gauge.mapRectToScene(local);
}

// However little room the title leaves, the radial gauge stays inside the
// panel body: sizes from roomy to a body a few pixels high, in every
// appearance, with one- and two-line titles, stale and without data.
TEST_F(GaugePanelTest, TheGaugeStaysInsideThePanelBody)
{
    const QString dir = qEnvironmentVariable("KORVO_TEST_TMP", QDir::tempPath()) + u"/gauge-fit"_s;
    ASSERT_TRUE(QDir().mkpath(dir));
    const QList<std::pair<ds::AppearanceMode, QString>> &modes = gaugeShotModes();
    const QList<GaugeShot> shots{{u"level"_s, kGaugeLevelJson, gaugeFrames({gaugeNumbers({55, 62})}, 2), false},
                            {u"chlorine-stale"_s, kGaugeChlorineJson, gaugeFrames({gaugeNumbers({0.8})}, 1), true},
                            {u"nodata"_s, kGaugeLevelJson, gaugeFrames({}, 2), false}};
    // The panel is 24 smaller than the window each way, so 200x84 leaves it 176x60, title
    // included. The narrow sizes also leave less width for the title.
    const QList<QSize> sizes{QSize(320, 300), QSize(260, 170), QSize(200, 130), QSize(200, 110),
                             QSize(160, 110), QSize(200, 96),  QSize(200, 84),  QSize(140, 90)};
    for (const auto &[mode, modeName] : modes) {
        for (const GaugeShot &shot : shots) {
            for (const QSize size : sizes) {
                // Names the appearance, shot and size in every failure message, since one failing
                // pass among 3 x 3 x 8 = 72 would otherwise be hard to find.
                const std::string what = u"%1 %2 %3x%4"_s.arg(modeName, shot.name)
                                             .arg(size.width())
                                             .arg(size.height())
                                             .toStdString();
                ASSERT_NE(show(gaugeBuild(shot.json, shot.frames, mode, shot.stale), size, false, mode), nullptr)
                    << what;
                auto *gauge = qobject_cast<ds::KorvoGaugeItem *>(fixture.visibleItem(u"korvo-gauge"_s));
                QQuickItem *body = fixture.visibleItem(u"korvo-panel-body"_s);
                ASSERT_NE(gauge, nullptr) << what;
                ASSERT_NE(body, nullptr) << what;
                // Body and gauge sit at different depths of the item tree, so both rectangles are
                // converted to scene coordinates before they are compared.
                const QRectF bodyRect = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
                const QRectF drawn = gaugeDrawnRect(*gauge);
                // Half a unit of slack on each side allows for rounding in the layout. This check
                // doesn't end the test, so the picture of a gauge that sticks out is still saved
                // below.
                EXPECT_TRUE(bodyRect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn))
                    << what << ": gauge " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x"
                    << drawn.height() << " in body " << bodyRect.x() << "," << bodyRect.y() << " "
                    << bodyRect.width() << "x" << bodyRect.height();
                EXPECT_TRUE(fixture.window->grabWindow().save(
                    u"%1/gauge-fit-%2-%3-%4x%5.png"_s.arg(dir, shot.name, modeName).arg(size.width()).arg(size.height())));
            }
        }
    }
}

} // namespace
} // namespace korvo
