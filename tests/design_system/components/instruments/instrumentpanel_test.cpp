/*
 * Checks how an instrument panel's frame takes its look from a reading. One table test calls the
 * chrome resolver directly, while the fixture tests drive a live QML panel through its properties.
 * Readings come from a small spec that a helper expands into a full InstrumentReading, so a test
 * names just the fields it cares about. The fixture looks up the panel's parts once per test, and
 * the assertions then read back what the bindings passed on to chrome, tile, flash and band.
 * Animation time is moved by hand through a stepped clock, which makes the flash and the pointer's
 * glide repeatable.
 */
#include "design_system/components/instruments/instrumentbanditem.h"
#include "design_system/components/instruments/instrumentchromeresolver.h"
#include "design_system/components/instruments/instrumenttileitem.h"
#include "design_system/components/status/igniteflash.h"
#include "design_system/fonts/korvofonts.h"

#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QQmlContext>
#include <QQmlProperty>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// The defaults give a fresh, unmapped, neutral reading in the middle segment. Tests fill this with
// designated initialisers, which C++ accepts only in declaration order, so reordering the fields
// breaks the callers.
struct PanelTestReadingSpec {
    QString label = u"Boiler feed pressure"_s;
    double value = 42.5;
    InstrumentFamily family = InstrumentFamily::neutral;
    // Makes the helper drop the direction, the active segment and the limit text, and supply the
    // state word "Tripped" instead.
    bool mapped = false;
    bool stale = false;
};

// Three touching segments cover the helper's whole 0 to 100 domain. Their order matters, because
// panelTestReading picks the active one by index: 0 is warning, 1 neutral, 2 alarm.
QList<InstrumentSegment> panelTestSegments()
{
    return {{GaugeBand{0, 25, QColor(0xFF, 0xC5, 0x3D)}, InstrumentFamily::warning},
            {GaugeBand{25, 75, QColor(0x22, 0xC5, 0x5E)}, InstrumentFamily::neutral},
            {GaugeBand{75, 100, QColor(0xD6, 0x35, 0x28)}, InstrumentFamily::alarm}};
}

// The family is copied from the spec, not derived from the value, so a caller has to keep the two
// in step: 90 with the alarm family lands in the alarm segment, while the default 42.5 with the
// alarm family still marks the neutral one.
InstrumentReading panelTestReading(const PanelTestReadingSpec &s)
{
    // An unmapped reading outside neutral gets direction high and the limit text "75", even when
    // its value is low: a warning of 10 carries both.
    const bool directed = !s.mapped && s.family != InstrumentFamily::neutral;
    std::optional<int> active;
    // Lower bounds belong to the segment they open: 24.9 gives 0, 25 gives 1 and 75 gives 2. A
    // mapped reading keeps the optional empty.
    if (!s.mapped)
        active = s.value < 25 ? 0 : s.value < 75 ? 1 : 2;
    // The text always has one decimal, so 42.5 reads "42.5" and 90 reads "90.0".
    return InstrumentReading(s.label, QString::number(s.value, 'f', 1), std::nullopt, u" bar"_s, s.value, s.family,
                             directed ? InstrumentDirection::high : InstrumentDirection::none, false, s.mapped,
                             s.mapped ? std::optional(u"Tripped"_s) : std::nullopt, true, 0.0, 100.0,
                             panelTestSegments(), active, false, s.stale, false,
                             directed ? std::optional(u"75"_s) : std::nullopt, false, {});
}

// What the frame takes from each kind of reading, in every appearance.
TEST(InstrumentChromeSpecTable, FollowsFormMappingAndFamily)
{
    using F = InstrumentFamily;
    for (const AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::light, AppearanceMode::highContrast}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const InstrumentPaintContext context = InstrumentPaintContext::forAppearance(mode);
        const EmphasisSpec &critical = context.effects.criticalEmphasis;
        // High contrast is the one mode whose critical emphasis is plain. The mapped checks below
        // use this flag to expect no emphasis there, even when the paint has a border.
        const bool plain = mode == AppearanceMode::highContrast;
        ASSERT_EQ(critical.isPlain(), plain);

        // With the reading held at its neutral default, comfortable is the one form of the four
        // that shows a title.
        for (const InstrumentForm form :
             {InstrumentForm::comfortable, InstrumentForm::phone, InstrumentForm::stacked, InstrumentForm::ledger})
            EXPECT_EQ(InstrumentChromeSpec::resolve(context, form, panelTestReading({})).showTitle,
                      form == InstrumentForm::comfortable);

        const struct {
            F family;
            bool mapped;
        } cases[] = {{F::neutral, false}, {F::warning, false}, {F::alarm, false},
                     {F::neutral, true},  {F::warning, true},  {F::alarm, true}};
        // Counted afresh for each mode. The checks in the loop only compare spec and paint with
        // each other, so they would also hold if no mapped family had a border; these totals make
        // sure both outcomes really occur.
        int withBorder = 0;
        int withoutBorder = 0;
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "family " << static_cast<int>(c.family) << " mapped " << c.mapped);
            const InstrumentReading reading = panelTestReading({.family = c.family, .mapped = c.mapped});
            const InstrumentChromeSpec spec = InstrumentChromeSpec::resolve(context, InstrumentForm::ledger, reading);
            // Without a mapping the surface stays unset and alarm alone brings an emphasis. In
            // high contrast that emphasis is plain but still present, so the comparison with
            // critical holds in all three modes.
            if (!c.mapped) {
                EXPECT_FALSE(spec.surfaceColor);
                if (c.family == F::alarm) {
                    EXPECT_EQ(spec.emphasis, critical);
                } else {
                    EXPECT_FALSE(spec.emphasis);
                }
                continue;
            }
            // The paint resolved from the same context and reading serves as the expected value,
            // so no theme colour is written into the test.
            const InstrumentMappedPaint paint = InstrumentMappedPaint::resolve(context, reading);
            // Asserted, not just expected, because the surface colour is dereferenced next
            // whenever the paint has a fill.
            ASSERT_EQ(spec.surfaceColor.has_value(), paint.fill.has_value());
            if (paint.fill) {
                // Compared as ARGB, since QColor's own equality also tells apart colour specs such
                // as RGB and HSL.
                EXPECT_EQ(spec.surfaceColor->rgba(), paint.fill->rgba());
            }
            // Only a border, and only where the theme's critical emphasis glows or fills.
            ASSERT_EQ(spec.emphasis.has_value(), paint.border.has_value() && !plain);
            (paint.border ? withBorder : withoutBorder) += 1;
            if (spec.emphasis) {
                EXPECT_FALSE(spec.emphasis->fill || spec.emphasis->glow || spec.emphasis->accentBar);
                ASSERT_TRUE(spec.emphasis->border);
                EXPECT_EQ(spec.emphasis->border->width, paint.border->width);
                EXPECT_EQ(spec.emphasis->border->color.rgba(), paint.border->color.rgba());
            }
        }
        EXPECT_GT(withBorder, 0) << "a mapped warning is outlined";
        EXPECT_GT(withoutBorder, 0) << "a flooded or neutral mapped state is not";
    }
}

constexpr auto kPanelDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    width: 400; height: 300
    InstrumentPanel { objectName: "panel"; width: 320; height: 200 }
}
)";

class InstrumentPanelTest : public ::testing::Test {
protected:
    // Runs once, ahead of the first SetUp, so the fonts are registered before any panel lays out
    // text.
    static void SetUpTestSuite() { registerDesignSystemFonts(); }

    // Each lookup is asserted because the next one dereferences it. GoogleTest skips the test body
    // after a fatal failure here, so the tests can use the pointers without checking them.
    void SetUp() override
    {
        QQuickItem *root = f.create(QString::fromUtf8(kPanelDocument));
        ASSERT_TRUE(root);
        panel = f.find<QQuickItem>(root, u"panel"_s);
        ASSERT_TRUE(panel);
        // QVariant::value yields a null pointer when a property is missing or holds another type;
        // the combined assertion after the three reads catches that.
        chrome = panel->property("chrome").value<QQuickItem *>();
        tile = panel->property("tile").value<QQuickItem *>();
        flash = qobject_cast<IgniteFlashItem *>(panel->property("flash").value<QQuickItem *>());
        ASSERT_TRUE(chrome && tile && flash);
        face = tile->property("face").value<InstrumentTileItem *>();
        band = tile->findChild<InstrumentBandItem *>(u"tileBand"_s);
        ASSERT_TRUE(face && band);
    }

    // The tests read chrome, tile and flash straight after this call, without running an event
    // loop, so they also require the bindings to update synchronously.
    void setReading(const PanelTestReadingSpec &spec)
    {
        panel->setProperty("reading", QVariant::fromValue(panelTestReading(spec)));
    }
    [[nodiscard]] InstrumentChromeSpec spec() const
    {
        return panel->property("spec").value<InstrumentChromeSpec>();
    }
    // Grabbing the window forces a complete render before it returns. The image is dropped, since
    // only paint counts and item positions are of interest.
    void render() { (void)f.window->grabWindow(); }

    // Declared ahead of the QML fixture, so it is constructed first and destroyed last: the items
    // are gone before the driver that steps their animations.
    korvo::testing::SteppedAnimationDriver clock;
    korvo::testing::QmlFixture f;
    QQuickItem *panel = nullptr;
    QQuickItem *chrome = nullptr;
    QQuickItem *tile = nullptr;
    IgniteFlashItem *flash = nullptr;
    InstrumentTileItem *face = nullptr;
    InstrumentBandItem *band = nullptr;
};

// The frame shows the reading's label and staleness, the form's title bar
// and the resolved chrome's emphasis and surface; the tile speaks for itself.
TEST_F(InstrumentPanelTest, WiresTheFrameAndTileToTheReading)
{
    const QDateTime fetched(QDate(2025, 3, 4), QTime(9, 5));
    // A reading carries a stale flag but no time, so the panel takes the time as a property of its
    // own.
    panel->setProperty("staleTimestamp", fetched);
    setReading({.stale = true});
    EXPECT_EQ(chrome->property("title").toString(), u"Boiler feed pressure"_s);
    EXPECT_TRUE(chrome->property("isStale").toBool());
    EXPECT_EQ(chrome->property("staleTimestamp").toDateTime(), fetched);
    EXPECT_TRUE(chrome->property("titleInBody").toBool());
    EXPECT_FALSE(chrome->property("hasLinks").toBool());
    EXPECT_FALSE(chrome->property("dense").toBool());
    EXPECT_TRUE(chrome->property("showTitle").toBool()) << "comfortable";
    EXPECT_TRUE(face->titleBarShown()) << "the frame's bar carries the label";
    EXPECT_EQ(tile->property("reading"), panel->property("reading"));
    EXPECT_EQ(tile->property("form").toInt(), static_cast<int>(InstrumentForm::comfortable));
    EXPECT_EQ(flash->borderRadius(), 8);

    // The tile is one node for assistive technology; the frame's body adds
    // no second label.
    EXPECT_EQ(QQmlProperty::read(tile, u"Accessible.name"_s, qmlContext(tile)).toString(), face->semantics());
    // Accessible is an attached type, so its name is resolved through the imports of the item's
    // QML context; a plain property() call would not find it.
    EXPECT_TRUE(QQmlProperty::read(face, u"Accessible.ignored"_s, qmlContext(face)).toBool());
    EXPECT_TRUE(QQmlProperty::read(band, u"Accessible.ignored"_s, qmlContext(band)).toBool());
    EXPECT_TRUE(face->semantics().startsWith(u"Boiler feed pressure, 42.5 bar"_s)) << face->semantics().toStdString();
    auto *layout = chrome->property("layout").value<QObject *>();
    ASSERT_TRUE(layout);
    EXPECT_FALSE(layout->property("labelBody").toBool());

    // Changing the form alone has to hand the label over from the frame to the tile, so that
    // exactly one of them shows it.
    panel->setProperty("form", static_cast<int>(InstrumentForm::phone));
    EXPECT_FALSE(chrome->property("showTitle").toBool());
    EXPECT_EQ(tile->property("form").toInt(), static_cast<int>(InstrumentForm::phone));
    EXPECT_FALSE(face->titleBarShown()) << "no bar: the tile shows its own label";

    setReading({.label = u"Drum level"_s});
    EXPECT_EQ(chrome->property("title").toString(), u"Drum level"_s);
    EXPECT_FALSE(chrome->property("isStale").toBool());
    // A fresh neutral reading in the phone form asks nothing of the frame, so the spec equals a
    // default-constructed one.
    EXPECT_EQ(spec(), InstrumentChromeSpec{});
    EXPECT_TRUE(chrome->property("emphasis").value<EmphasisSpec>().isEmpty());

    // An unmapped alarm takes the critical emphasis; a mapped state its paint's
    // surface and outline.
    const InstrumentPaintContext dark = InstrumentPaintContext::forAppearance(AppearanceMode::dark);
    setReading({.value = 90, .family = InstrumentFamily::alarm});
    EXPECT_EQ(chrome->property("emphasis").value<EmphasisSpec>(), dark.effects.criticalEmphasis);
    // A spec without a surface colour reaches the chrome as an invalid QColor.
    EXPECT_FALSE(chrome->property("surfaceColor").value<QColor>().isValid());
    setReading({.family = InstrumentFamily::warning, .mapped = true});
    const InstrumentMappedPaint paint =
        InstrumentMappedPaint::resolve(dark, panelTestReading({.family = InstrumentFamily::warning, .mapped = true}));
    // Both parts have to exist in the dark theme, or the two comparisons below would dereference
    // empty optionals.
    ASSERT_TRUE(paint.fill && paint.border);
    EXPECT_EQ(chrome->property("surfaceColor").value<QColor>().rgba(), paint.fill->rgba());
    EXPECT_EQ(chrome->property("emphasis").value<EmphasisSpec>().borderOrDefault().color.rgba(),
              paint.border->color.rgba());
}

// The panel flashes each time its reading turns to alarm, mapped or not, but
// not for an alarm it is created with.
TEST_F(InstrumentPanelTest, FlashesOnATurnToAlarmNotAtCreation)
{
    // Handed to create together with the document, so this alarm belongs to the panel's initial
    // state and is not a later change.
    const QVariantMap alarm{
        {u"reading"_s, QVariant::fromValue(panelTestReading({.value = 90, .family = InstrumentFamily::alarm}))}};
    QQuickItem *created = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
InstrumentPanel { width: 240; height: 140 }
)"_s,
                                   alarm);
    ASSERT_TRUE(created);
    auto *createdFlash = qobject_cast<IgniteFlashItem *>(created->property("flash").value<QQuickItem *>());
    ASSERT_TRUE(createdFlash);
    // The trigger is already true although nothing flashes: the flash answers to a rise seen after
    // creation, not to the state itself.
    EXPECT_TRUE(createdFlash->trigger());
    EXPECT_FALSE(createdFlash->flashing());

    setReading({});
    EXPECT_FALSE(flash->flashing());
    setReading({.value = 10, .family = InstrumentFamily::warning});
    EXPECT_FALSE(flash->flashing());
    // The flash's overlay is in the scene only while it flashes.
    QQuickItem *overlay = nullptr;
    // The flash holds both the chrome and its overlay as children, so the child that is not the
    // chrome is taken as the overlay.
    for (QQuickItem *child : flash->childItems()) {
        if (child != chrome)
            overlay = child;
    }
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->isVisible());
    setReading({.value = 90, .family = InstrumentFamily::alarm});
    EXPECT_TRUE(flash->flashing());
    EXPECT_TRUE(overlay->isVisible());
    // One second outlasts the whole flash, so a single step ends it.
    clock.advance(1000);
    EXPECT_FALSE(flash->flashing());
    EXPECT_FALSE(overlay->isVisible());
    setReading({.value = 95, .family = InstrumentFamily::alarm});
    EXPECT_FALSE(flash->flashing()) << "still in alarm";
    // Leaving alarm arms the flash again; without this step the mapped alarm would follow another
    // alarm and be no turn at all.
    setReading({.value = 50});
    setReading({.family = InstrumentFamily::alarm, .mapped = true});
    EXPECT_TRUE(flash->flashing()) << "a mapped alarm flashes too";
}

// In a shown window, a new value glides the band's pointer: while it moves,
// neither the tile's painted texts nor the band's track are painted again.
TEST_F(InstrumentPanelTest, AGlideRepaintsNoTextAndNoTrack)
{
    f.window->resize(400, 300);
    f.window->show();
    setReading({.value = 30});
    render();
    ASSERT_TRUE(band->isVisible());
    ASSERT_GE(face->paintCount(), 1);
    ASSERT_GE(band->trackItem()->paintCount(), 1);

    // A new value in the same band: the value text is painted once, then the
    // pointer glides.
    const int paintsBefore = face->paintCount();
    // From 30 to 70 the value stays within the 25 to 75 segment, so the track has no reason to
    // change colour.
    setReading({.value = 70});
    render();
    EXPECT_TRUE(band->isGliding());
    const int textPaints = face->paintCount();
    EXPECT_EQ(textPaints, paintsBefore + 1);
    // The baselines are taken after the render that followed the new value, so the one text
    // repaint it causes is not counted against the glide.
    const int trackPaints = band->trackItem()->paintCount();
    const int pointerPaints = band->pointerItem()->paintCount();
    double lastX = band->pointerItem()->x();
    int moves = 0;
    // Sixteen steps of 16 ms make 256 ms, by which time the glide must have ended.
    for (int frame = 0; frame < 16; ++frame) {
        clock.advance(16);
        render();
        const double x = band->pointerItem()->x();
        moves += x > lastX ? 1 : 0;
        // A frame without movement is tolerated, a step back is not. The count after the loop then
        // asks for at least 10 real moves, so a pointer that jumped straight to its goal would
        // fail.
        EXPECT_GE(x, lastX) << frame;
        lastX = x;
    }
    EXPECT_GE(moves, 10);
    EXPECT_EQ(band->displayValue(), 70);
    EXPECT_FALSE(band->isGliding());
    EXPECT_EQ(face->paintCount(), textPaints);
    EXPECT_EQ(band->trackItem()->paintCount(), trackPaints);
    EXPECT_EQ(band->pointerItem()->paintCount(), pointerPaints) << "the pointer's box only moves";
}

} // namespace
