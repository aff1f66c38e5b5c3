// The row panel: the section chips, the header's layout rule, the spoken
// label and the header as QML inside and outside a presentation scope, with
// pictures when KORVO_SECTIONS_PNG_DIR names a folder.
#include "rendering/panels/panelinput.h"
#include "dashboard_state/panelkinds.h"
#include "rendering/panels/row/headerlayout.h"
#include "rendering/panels/row/rowpanelmodel.h"
#include "rendering/panels/row/sectioncountchips.h"

#include "design_system/theme/fernlo.h"
#include "design_system/tokens/fernlotypography.h"
#include "qml/qmlfixture.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;
using ds::InstrumentFamily;

// Sends the row through Panel::fromJson and buildPanel with an empty frame list, so the tests work
// on a built panel and not on a hand-filled one. The counts are not part of the JSON and are laid
// over the finished build.
PanelBuild rowTestBuild(const QString &title, bool collapsed, std::optional<SectionCounts> counts)
{
    QJsonObject json{{u"type"_s, u"row"_s}, {u"id"_s, 40}, {u"title"_s, title}, {u"collapsed"_s, collapsed},
                     {u"gridPos"_s, QJsonObject{{u"h"_s, 1}, {u"w"_s, 24}, {u"x"_s, 0}, {u"y"_s, 0}}}};
    PanelBuild build = buildPanel({}, Panel::fromJson(json), KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark),
                                  TimeRange{QDateTime::fromSecsSinceEpoch(0), QDateTime::fromSecsSinceEpoch(3600), std::nullopt});
    // No counts and empty counts differ: nullopt keeps whatever buildPanel stored, while
    // SectionCounts{} replaces it with all zeros.
    if (counts)
        build.sectionCounts = counts;
    return build;
}

// Items named `name` at or below `root` in the visual tree.
int rowTestCount(const QQuickItem *root, const QString &name)
{
    // The root counts itself, then each visual child adds its own subtree. Hidden items count too,
    // and root must not be null.
    int count = root->objectName() == name ? 1 : 0;
    for (const QQuickItem *child : root->childItems())
        count += rowTestCount(child, name);
    return count;
}

// The first four tallies are alarm, warning, stale and no data, and the chips keep that order. A
// zero tally gives no chip, so {2, 0, 3, 0} reads "2 · 3 stale" with two families. Alarm and
// warning chips show the bare number, the neutral ones add a word. {0, 0, 0, 1} starts with a dot
// because its first chip is neutral.
TEST(SectionCountChips, ChipsInOrderWithTheirFamiliesColoursAndDots)
{
    const ds::FernloColors &colors = ds::FernloColors::dark();
    const struct {
        SectionCounts counts;
        QString text;
        QList<InstrumentFamily> families;
    } table[] = {
        {{2, 0, 3, 0}, u"2 · 3 stale"_s, {InstrumentFamily::alarm, InstrumentFamily::neutral}},
        {{0, 0, 0, 1}, u"· 1 no data"_s, {InstrumentFamily::neutral}},
        {{1, 4, 2, 5}, u"1 · 4 · 2 stale · 5 no data"_s,
         {InstrumentFamily::alarm, InstrumentFamily::warning, InstrumentFamily::neutral, InstrumentFamily::neutral}},
        {{0, 3, 0, 0}, u"3"_s, {InstrumentFamily::warning}},
        {{}, QString(), {}},
        {{0, 0, 0, 0, 6, 9}, QString(), {}}, // only no-limits and reading tallies
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.text.toStdString());
        const QList<SectionChip> chips = sectionCountChips(row.counts, colors);
        EXPECT_EQ(sectionChipsText(chips), row.text);
        QList<InstrumentFamily> families;
        for (const SectionChip &chip : chips)
            families.append(chip.family);
        EXPECT_EQ(families, row.families);
        // The yes-or-no check must agree with the list itself, also in the last row, where tallies
        // exist but none of them makes a chip.
        EXPECT_EQ(sectionCountsHaveChips(row.counts), !chips.isEmpty());
    }
    // One of each tally gives four chips, so positions 0 to 3 are alarm, warning, stale and no
    // data. The two neutral chips share the secondary text colour.
    const QList<SectionChip> all = sectionCountChips({1, 1, 1, 1}, colors);
    EXPECT_EQ(all.at(0).color, colors.criticalText);
    EXPECT_EQ(all.at(1).color, colors.warningText);
    EXPECT_EQ(all.at(2).color, colors.textSecondary);
    EXPECT_EQ(all.at(3).color, colors.textSecondary);

    const ds::FernloTextStyle base = ds::FernloTypography::scaled(1.0).microStrong;
    // Size and weight are checked for a base at scale 1.0. Tabular figures give digits one width,
    // so a count that goes from 3 to 4 does not shift the text after it.
    const ds::FernloTextStyle chip = sectionChipStyle(base);
    EXPECT_EQ(chip.fontSize, 11);
    EXPECT_EQ(chip.fontWeight, 600);
    EXPECT_TRUE(chip.fontFeatures.contains(u"tnum"_s)) << "tabular figures";
}

// Zero tallies are left out of the label. Alarm and warning take a plural above one, while "stale"
// and "no data" read the same for any number.
TEST(RowPanelHeader, SpokenLabelIsTheTitleWithTheTallies)
{
    EXPECT_EQ(rowPanelSpokenLabel(u"Filtration"_s, {2, 0, 3, 0}), u"Filtration, 2 alarms, 3 stale"_s);
    EXPECT_EQ(rowPanelSpokenLabel(u"Filtration"_s, {1, 1, 0, 1}), u"Filtration, 1 alarm, 1 warning, 1 no data"_s);
    EXPECT_EQ(rowPanelSpokenLabel(u"Filtration"_s, {}), u"Filtration"_s);
}

// The rule's two flags are compact and has-chips. Everything is centred in the 30 high header: a
// 16 high title sits at (30 - 16) / 2 = 7, 14 high chips at 8, and the 1 high rule at 14, which is
// 14.5 rounded down. Chips end at the right edge, so 80 wide ones start at 400 - 80 = 320.
TEST(RowPanelHeader, LayoutRule)
{
    const QSizeF size(400, 30);
    const struct {
        const char *name;
        HeaderLayoutRule rule;
        QSizeF title;
        std::optional<QSizeF> chips;
        QRectF titleRect;
        std::optional<QRectF> ruleRect;
        std::optional<QRectF> chipsRect;
    } table[] = {
        {"comfortable without chips: the title alone", {false, false}, {120, 16}, std::nullopt,
         QRectF(0, 7, 120, 16), std::nullopt, std::nullopt},
        {"compact without chips: the rule runs to the edge", {true, false}, {120, 16}, std::nullopt,
         QRectF(0, 7, 120, 16), QRectF(132, 14, 268, 1), std::nullopt},
        {"comfortable with chips: right-aligned", {false, true}, {120, 16}, QSizeF(80, 14),
         QRectF(0, 7, 120, 16), std::nullopt, QRectF(320, 8, 80, 14)},
        {"compact with chips: the rule stops 8 before them", {true, true}, {120, 16}, QSizeF(80, 14),
         QRectF(0, 7, 120, 16), QRectF(132, 14, 180, 1), QRectF(320, 8, 80, 14)},
        {"a long title gives way to the chips", {false, true}, {900, 16}, QSizeF(80, 14),
         QRectF(0, 7, 312, 16), std::nullopt, QRectF(320, 8, 80, 14)},
        {"a long compact title leaves 12 for the rule", {true, true}, {900, 16}, QSizeF(80, 14),
         QRectF(0, 7, 300, 16), QRectF(312, 14, 0, 1), QRectF(320, 8, 80, 14)},
        {"chips wider than the header keep to it", {false, true}, {50, 16}, QSizeF(500, 14),
         QRectF(0, 7, 0, 16), std::nullopt, QRectF(0, 8, 400, 14)},
    };
    // In the compact row with chips the rule starts 12 after the title, at 132, and stops 8 before
    // the chips, at 312, which leaves 180. A 900 wide title is cut to 312 without a rule and to
    // 300 with one, whose width is then 0. Chips are placed first, so 500 wide ones take all 400
    // and leave the title nothing.
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        const HeaderLayoutRects rects = headerLayoutOf(row.rule, size, row.title, row.chips, true);
        EXPECT_EQ(rects.title, row.titleRect);
        // Both sides are optional, so an absent rule and a rule of zero width are different
        // results.
        EXPECT_EQ(rects.rule, row.ruleRect);
        EXPECT_EQ(rects.chips, row.chipsRect);
    }
    // The last argument says whether the header has a rule item at all. Without one, even a
    // compact header must report no rectangle for it.
    EXPECT_FALSE(headerLayoutOf({true, false}, size, {10, 10}, std::nullopt, false).rule) << "no rule child";
    // A change of either flag asks for a new layout: first only compact differs, then only
    // has-chips. Equal rules must not ask for one.
    EXPECT_TRUE((HeaderLayoutRule{true, false}).shouldRelayout({false, false}));
    EXPECT_TRUE((HeaderLayoutRule{true, false}).shouldRelayout({true, true}));
    EXPECT_FALSE((HeaderLayoutRule{true, true}).shouldRelayout({true, true}));
}

// The Loader creates just one of the two components, so the name "panel" is unique in the scene.
// Its margins of 12 on each side are why the window is made 24 higher than the panel.
constexpr const char *kRowDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

Rectangle {
    id: root
    required property PanelInput panelInput
    property bool scoped: false
    property int density: InstrumentDensity.InstrumentDensity.comfortable
    color: Fernlo.colors.surface
    Loader {
        anchors.fill: parent
        anchors.margins: 12
        sourceComponent: root.scoped ? inScope : bare
    }
    Component {
        id: bare
        RowPanel { objectName: "panel"; input: root.panelInput }
    }
    Component {
        id: inScope
        InstrumentPresentationScope {
            density: root.density
            RowPanel { objectName: "panel"; width: parent.width; height: parent.height; input: root.panelInput }
        }
    }
}
)";

// Each test shows a build through show() and then looks at the items below panel. A test that
// loads the component another way has to set panel itself before it calls part() or shown().
class RowPanelView : public ::testing::Test {
protected:
    // Keeps the input alive, loads the document and looks up the panel. A null result means the
    // document did not load, so callers assert on it. Later calls replace panel, and item pointers
    // taken from an earlier scene must not be used again.
    QQuickItem *show(PanelBuild build, bool scoped, ds::InstrumentDensity density, int width = 480,
                     ds::AppearanceMode mode = ds::AppearanceMode::dark)
    {
        inputs.push_back(std::make_unique<PanelInput>(std::move(build)));
        QQuickItem *root = fixture.showSource(kRowDocument, QSize(width, 36 + 24),
                                              {{u"panelInput"_s, QVariant::fromValue(inputs.back().get())},
                                               {u"scoped"_s, scoped},
                                               {u"density"_s, static_cast<int>(density)}});
        if (!root)
            return nullptr;
        // The appearance can only be set once a root exists. settle() then lets the bindings and
        // the layout catch up before anything is looked up or measured.
        ds::Fernlo::of(root)->setAppearance(mode);
        fixture.settle();
        panel = fixture.item(u"panel"_s);
        return root;
    }
    // part() also finds hidden items, which the geometry checks need. shown() asks for a visible
    // one, so it is false both when an item is hidden and when it was not created.
    [[nodiscard]] QQuickItem *part(const QString &name) const { return testing::QmlFixture::itemIn(panel, name); }
    [[nodiscard]] bool shown(const QString &name) const { return testing::QmlFixture::itemIn(panel, name, true); }

    // QML receives plain pointers to these inputs. Members are destroyed in reverse order, so
    // declaring the list before the fixture keeps the inputs alive until the scene is gone.
    std::vector<std::unique_ptr<PanelInput>> inputs;
    testing::QmlFixture fixture{testing::QmlFixtureOptions{.appFonts = true}};
    QQuickItem *panel = nullptr;
};

TEST_F(RowPanelView, RegisteredForRowsAndShowsNoChipsWithTheRoutersCounts)
{
    const PanelRendererComponents components = panelKindComponents();
    const QUrl url = components.componentFor(PanelRenderer::row);
    EXPECT_EQ(url, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/row/RowPanel.qml"_s));
    // With nullopt the build keeps the counts that buildPanel gave it, which must not lead to
    // chips.
    PanelInput input(rowTestBuild(u"Clearwell"_s, false, std::nullopt));
    QQuickItem *root = fixture.show(url, QSize(400, 36), {{u"input"_s, QVariant::fromValue(&input)}});
    ASSERT_TRUE(root);
    // The component is loaded directly here and not through show(), so the root has to be stored
    // for part() and shown().
    panel = root;
    EXPECT_FALSE(shown(u"korvo-row-chips"_s));
    EXPECT_FALSE(shown(u"korvo-row-hidden"_s));
    EXPECT_FALSE(shown(u"korvo-row-rule"_s)) << "no scope: not compact";
    EXPECT_EQ(part(u"korvo-row-title"_s)->property("text").toString(), u"Clearwell"_s);
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(root);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->role(), QAccessible::Heading);
    EXPECT_EQ(node->text(QAccessible::Name), u"Clearwell"_s);
    EXPECT_TRUE(node->state().expanded);
    // The input is a local and dies at the end of this body, but the fixture lives on until the
    // test object is destroyed. The scene that points at the input has to go first.
    fixture.clear();
}

// The title is too long for the window, so this checks the tightest case of the layout rule on
// real items: the title shrinks and the chips do not.
TEST_F(RowPanelView, CompactScopeDrawsTheRuleAndChipsStayRightAligned)
{
    ASSERT_TRUE(show(rowTestBuild(u"Filtration and backwash of the east filter gallery, beds 1 to 12"_s, false,
                                  SectionCounts{2, 0, 3, 0}),
                     true, ds::InstrumentDensity::compact, 360));
    ASSERT_TRUE(panel);
    QQuickItem *layout = part(u"korvo-row-layout"_s);
    QQuickItem *chips = part(u"korvo-row-chips"_s);
    QQuickItem *title = part(u"korvo-row-title"_s);
    QQuickItem *rule = part(u"korvo-row-rule"_s);
    ASSERT_TRUE(layout && chips && title && rule);
    EXPECT_TRUE(chips->isVisible());
    EXPECT_EQ(chips->x() + chips->width(), layout->width());
    EXPECT_EQ(chips->width(), chips->implicitWidth()) << "the chips keep their width";
    EXPECT_TRUE(title->property("truncated").toBool()) << "the title ends in an ellipsis";
    // The 8 is the gap before the chips and the 12 the gap after the title. By the layout rule
    // this leaves the line a width of 0, yet the item still counts as visible and keeps its place.
    EXPECT_DOUBLE_EQ(title->width(), layout->width() - chips->width() - 8 - 12);
    EXPECT_TRUE(rule->isVisible());
    EXPECT_DOUBLE_EQ(rule->x(), title->width() + 12);
    EXPECT_EQ(rule->height(), 1);
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(panel);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->text(QAccessible::Name),
              u"Filtration and backwash of the east filter gallery, beds 1 to 12, 2 alarms, 3 stale"_s);
    EXPECT_EQ(node->childCount(), 0) << "the texts inside are not announced";
    // Two alarms and three stale give two chips; the zero warnings and the zero no-data tally give
    // none.
    EXPECT_EQ(rowTestCount(panel, u"korvo-section-chip"_s), 2);
}

TEST_F(RowPanelView, ACollapsedRowShowsHiddenAndIsNotExpanded)
{
    ASSERT_TRUE(show(rowTestBuild(u"Chemical dosing"_s, true, SectionCounts{0, 0, 0, 1}), true,
                     ds::InstrumentDensity::comfortable));
    QQuickItem *hidden = part(u"korvo-row-hidden"_s);
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_EQ(hidden->property("text").toString(), u"HIDDEN"_s);
    // The layout starts 4 after the hidden mark, so the mark takes its room from the title side
    // and the chips keep the right edge.
    EXPECT_DOUBLE_EQ(part(u"korvo-row-layout"_s)->x(), hidden->width() + 4);
    EXPECT_FALSE(shown(u"korvo-row-rule"_s)) << "comfortable: no rule";
    EXPECT_TRUE(shown(u"korvo-section-chips-dot"_s)) << "a neutral first chip begins with a dot";
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(panel);
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->state().expanded);
    EXPECT_TRUE(node->state().expandable);
    EXPECT_EQ(node->text(QAccessible::Name), u"Chemical dosing, 1 no data"_s);

    // The tile hands new counts in a new build: the chips follow.
    PanelBuild build = inputs.back()->build();
    // Empty counts are still set counts, so this goes from one chip to none without dropping the
    // value.
    build.sectionCounts = SectionCounts{};
    inputs.back()->setBuild(build);
    fixture.settle();
    EXPECT_FALSE(shown(u"korvo-row-chips"_s));
    // The same accessible interface is asked again, so the label has to change on the existing
    // item when the input gets its new build.
    EXPECT_EQ(node->text(QAccessible::Name), u"Chemical dosing"_s);
}

// Shows six cases in two appearances, twelve pictures in all. The fixture gets each one; PNG files
// are written here only when the folder is named.
TEST_F(RowPanelView, Pictures)
{
    const QString out = qEnvironmentVariable("KORVO_SECTIONS_PNG_DIR");
    const struct {
        const char *name;
        bool collapsed;
        SectionCounts counts;
        ds::InstrumentDensity density;
    } cases[] = {
        {"open-chips-compact", false, {2, 1, 3, 0}, ds::InstrumentDensity::compact},
        {"open-plain-compact", false, {}, ds::InstrumentDensity::compact},
        {"collapsed-chips-comfortable", true, {0, 0, 2, 1}, ds::InstrumentDensity::comfortable},
        {"collapsed-plain-comfortable", true, {}, ds::InstrumentDensity::comfortable},
        {"open-chips-comfortable", false, {1, 0, 0, 2}, ds::InstrumentDensity::comfortable},
        {"collapsed-chips-compact", true, {0, 4, 1, 0}, ds::InstrumentDensity::compact},
    };
    for (const auto mode : {ds::AppearanceMode::dark, ds::AppearanceMode::light}) {
        for (const auto &c : cases) {
            ASSERT_TRUE(show(rowTestBuild(u"Filtration"_s, c.collapsed, c.counts), true, c.density, 480, mode));
            // A name is built from case and appearance, such as row-open-chips-compact-dark, so no
            // two pictures share a file.
            const QString file = u"row-%1-%2"_s.arg(QLatin1String(c.name),
                                                     mode == ds::AppearanceMode::dark ? u"dark"_s : u"light"_s);
            fixture.picture(u"rowpanel"_s, file);
            if (!out.isEmpty()) {
                QDir().mkpath(out);
                // Removing the old file first means a failed save cannot leave an earlier picture
                // that looks like a new one.
                QFile::remove(out + u'/' + file + u".png"_s);
                EXPECT_TRUE(fixture.window->grabWindow().save(out + u'/' + file + u".png"_s));
            }
        }
    }
}

} // namespace
} // namespace korvo
