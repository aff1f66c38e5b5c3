/*
 * Checks the layout decisions of a panel: which title bar fits a height, how the caption is worded
 * and wrapped, what the loading and error faces have room for, and how the card is outlined and
 * filled. The title bar tests pass in made-up measuring functions, so the expected numbers follow
 * from arithmetic and the number of measurements can be checked. The caption tests lay out real
 * text instead and take their widths from the same painter rather than from fixed pixels. An
 * infinite size stands for unbounded space.
 */
#include "design_system/components/panels/panelchromefit.h"
#include "design_system/components/panels/panelfaces.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/tokens/fernloeffects.h"
#include "design_system/tokens/fernlotypography.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Ordered comparisons with NaN are false and NaN is unequal to itself; it serves here both as a
// height and in an equality check.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(PanelTitleBar, ResolvesTheFormFromTheHeight)
{
    struct Case { bool dense; bool showTitle; double h; PanelTitleBarForm form; };
    // Heights sit on both sides of each limit. With least bar heights of 36 and 20 the limits are
    // 36 + 8 = 44 for standard and 20 + 8 = 28 for dense, so 43 falls back to dense and 27 to
    // none. A dense request stays dense even without a height limit, a NaN height counts as
    // unbounded, and a hidden title gives none however tall the panel is.
    const Case cases[] = {
        {false, true, 44, PanelTitleBarForm::standard}, {false, true, 43, PanelTitleBarForm::dense},
        {false, true, 28, PanelTitleBarForm::dense},    {false, true, 27, PanelTitleBarForm::none},
        {false, true, kInf, PanelTitleBarForm::standard}, {true, true, kInf, PanelTitleBarForm::dense},
        {false, true, kNaN, PanelTitleBarForm::standard}, {true, true, 300, PanelTitleBarForm::dense},
        {false, false, 300, PanelTitleBarForm::none},     {true, false, kInf, PanelTitleBarForm::none},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolveTitleBar(c.dense, c.showTitle, 36, 20, c.h), c.form) << c.dense << " " << c.h;
}

// A title whose line is 16 px at the full size of 13 and shrinks with the
// scaler; it needs two lines at the full size and one once shrunk to 12 px.
struct FakeTitle {
    int calls = 0;
    double operator()(int lines, std::optional<double> scaler)
    {
        ++calls;
        // No scaler means the full size of 13.
        const double size = 13 * scaler.value_or(1.0);
        // Exactly 12 px already counts as one line. One line is 16 high at full size and 16 × 12 /
        // 13 = 14.8 at 12 px.
        const int needed = size > 12 ? 2 : 1;
        return std::min(lines, needed) * 16 * size / 13;
    }
};

TEST(PanelTitleBar, FitDropsCaptionThenLineThenShrinks)
{
    FakeTitle title;
    // The lambda refers to title, so the count stays in this one object however the callable is
    // passed on.
    auto measure = [&](int n, std::optional<double> s) { return title(n, s); };
    // Unbounded: the base fit, no measurement.
    PanelTitleBarFit fit = fitTitleBar(PanelTitleBarForm::standard, 1.0, measure, 36, 13, kInf, 14, 11);
    EXPECT_EQ(fit.toString(), u"PanelTitleBarFit(standard, subtitle: true, lines: 2, scaler: none, max: Infinity)"_s);
    EXPECT_EQ(title.calls, 0);

    // 14 + 32 = 46 fits in 54 − 8.
    fit = fitTitleBar(PanelTitleBarForm::standard, 1.0, measure, 36, 13, 54, 14, 11);
    EXPECT_TRUE(fit.subtitle);
    EXPECT_EQ(fit.titleMaxLines, 2);
    EXPECT_EQ(fit.maxHeight, 46);
    // Without room for the caption it goes first.
    fit = fitTitleBar(PanelTitleBarForm::standard, 1.0, measure, 36, 13, 44, 14, 11);
    // 44 − 8 = 36 cannot hold 32 + 14 = 46, but it does hold the two title lines alone.
    EXPECT_FALSE(fit.subtitle);
    EXPECT_EQ(fit.titleMaxLines, 2);
    // A two-line title that leaves no room: one line, at the full size.
    fit = fitTitleBar(PanelTitleBarForm::dense, 1.0, measure, 20, 13, 28, 0, 11);
    // 28 − 8 = 20 is too little for two lines at 32 and enough for one at 16, so the scaler stays
    // empty.
    EXPECT_EQ(fit, (PanelTitleBarFit{PanelTitleBarForm::dense, false, 1, std::nullopt, 20}));
}

TEST(PanelTitleBar, ShrinkLoopStartsAtTheEstimateAndGivesUpBelowTheLeastFont)
{
    // One line is 20 px at 13 px; room 17 − 1.
    int calls = 0;
    // The line count is ignored, so dropping a line cannot save any height here and only a smaller
    // font can.
    auto measure = [&](int, std::optional<double> scaler) {
        ++calls;
        return 20 * scaler.value_or(1.0);
    };
    // 25 − 8 = 17 is above the least bar height of 10 but below the 20 px line, so the font has to
    // shrink.
    PanelTitleBarFit fit = fitTitleBar(PanelTitleBarForm::dense, 1.0, measure, 10, 13, 25, 0, 11);
    ASSERT_EQ(fit.form, PanelTitleBarForm::dense);
    ASSERT_TRUE(fit.titleScaler.has_value());
    // Estimate 13 × 17 / 20 = 11.05 fits at once: one measurement of the loop.
    EXPECT_NEAR(*fit.titleScaler * 13, 11.05, 1e-9);
    // The other call is the one at full size, which finds the 20 px line too tall.
    EXPECT_EQ(calls, 2);

    // Room for 10 px only: below the least size of 11 the bar goes.
    EXPECT_EQ(fitTitleBar(PanelTitleBarForm::dense, 1.0, measure, 10, 13, 23, 0, 11), PanelTitleBarFit::noBar());
    // The least bar height itself does not fit.
    EXPECT_EQ(fitTitleBar(PanelTitleBarForm::standard, 1.0, measure, 36, 13, 43, 0, 11), PanelTitleBarFit::noBar());
    // No font size: no bar.
    EXPECT_EQ(fitTitleBar(PanelTitleBarForm::dense, 1.0, measure, 10, 0, 25, 0, 11), PanelTitleBarFit::noBar());
    // A bar that is already none stays away even with 500 px of room.
    EXPECT_EQ(fitTitleBar(PanelTitleBarForm::none, 1.0, measure, 10, 13, 500, 0, 11), PanelTitleBarFit::noBar());

    // The loop steps 0.5 px down from the estimate until one line fits:
    // 13 × 28 / 30 = 12.13 and 11.63 are too big, 11.13 fits.
    calls = 0;
    // The limit of 11.6 lies just under the second size tried, 11.63, so the loop has to take a
    // third step.
    auto stubborn = [&](int, std::optional<double> scaler) {
        ++calls;
        return 13 * scaler.value_or(1.0) > 11.6 ? 30.0 : 15.0;
    };
    fit = fitTitleBar(PanelTitleBarForm::dense, 1.0, stubborn, 10, 13, 36, 0, 11);
    ASSERT_TRUE(fit.titleScaler.has_value());
    // Two steps of 0.5 give 11.13, still above the least size of 11; one more step would fall
    // below it.
    EXPECT_NEAR(*fit.titleScaler * 13, 13.0 * 28 / 30 - 1.0, 1e-9);
    // One call at full size, then three in the loop.
    EXPECT_EQ(calls, 4);
}

TEST(PanelTitleBarFit, EqualityHashAndTextForm)
{
    const PanelTitleBarFit a{PanelTitleBarForm::standard, true, 2, std::nullopt, 92};
    PanelTitleBarFit b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.titleScaler = 0.9;
    EXPECT_NE(a, b);
    // The repeated a collapses into one entry, which works only while equal fits hash alike; b
    // stays apart through its scaler.
    EXPECT_EQ(QSet<PanelTitleBarFit>({a, b, a}).size(), 2);
    PanelTitleBarFit n = a;
    n.maxHeight = kNaN;
    // A fit that holds NaN is not equal even to itself, so it could not be looked up in a QSet.
    EXPECT_NE(n, n);
    // Only the line count and the scaler are passed; the caption is switched off as well, while
    // the form and the maximum height of a are kept.
    const PanelTitleBarFit c = a.copyWith(1, 0.5);
    EXPECT_FALSE(c.subtitle);
    EXPECT_EQ(c.toString(), u"PanelTitleBarFit(standard, subtitle: false, lines: 1, scaler: linear(0.5), max: 92)"_s);
    EXPECT_EQ(PanelTitleBarFit::noBar().toString(),
              u"PanelTitleBarFit(none, subtitle: false, lines: 1, scaler: none, max: Infinity)"_s);
}

TEST(PanelTitleBar, TitleWidthAndChevron)
{
    const FernloSpacing &sp = FernloSpacing::standard();
    EXPECT_EQ(PanelTitleBarMetrics::chevronOf(sp, true), 14);
    EXPECT_EQ(PanelTitleBarMetrics::chevronOf(sp, false), 18);
    // The standard bar gives up 24 + 22 = 46 and leaves 154; the dense one in the next line gives
    // up 16 and leaves 184.
    EXPECT_EQ(PanelTitleBarMetrics::titleWidthOf(sp, false, true, 200), 200 - 24 - 22);
    EXPECT_EQ(PanelTitleBarMetrics::titleWidthOf(sp, true, false, 200), 200 - 16);
    // 10 is already less than the 16 a dense bar takes off, so the width stops at 0 instead of
    // going negative.
    EXPECT_EQ(PanelTitleBarMetrics::titleWidthOf(sp, true, true, 10), 0);
    EXPECT_TRUE(std::isinf(PanelTitleBarMetrics::titleWidthOf(sp, false, true, kInf)));
}

class PanelCaptionFit : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the fonts are registered before any text is
    // measured.
    static void SetUpTestSuite() { registerDesignSystemFonts(); }
    // Natural width of the text on one line, in the same font and environment that fitCaption
    // gets. Tests build their widths from it and so do not depend on exact glyph sizes.
    double oneLineWidth(const QString &text) const
    {
        auto p = paintedTextPainter(env, caption.font(), text, 1);
        p->layout();
        return p->width();
    }
    TextEnvironment env{QFont(u"Inter"_s), false};
    FernloTextStyle caption = FernloTypography::scaled(1.0).micro;
    // The reference time that decides how much of a date is written: the same day needs only the
    // time.
    QDateTime now{QDate(2025, 3, 4), QTime(14, 5)};
};

TEST_F(PanelCaptionFit, FormsNameTheYearWithoutAClock)
{
    const QDateTime today(QDate(2025, 3, 4), QTime(9, 5));
    EXPECT_EQ(captionForms(today, now), (QStringList{u"Data from 9:05 AM"_s, u"From 9:05 AM"_s}));
    // Another day of the same year adds month and day but no year. The first form is the long one,
    // the last the short one.
    EXPECT_EQ(captionForms(QDateTime(QDate(2025, 1, 2), QTime(9, 5)), now).first(), u"Data from Jan 2, 9:05 AM"_s);
    // With no reference time the year cannot be taken as understood, so it is written out even for
    // this date.
    EXPECT_EQ(captionForms(today, std::nullopt).last(), u"From Mar 4, 2025, 9:05 AM"_s);
}

TEST_F(PanelCaptionFit, ShortOneLineFormWinsOverTwoLines)
{
    const QDateTime today(QDate(2025, 3, 4), QTime(9, 5));
    const double full = oneLineWidth(u"Data from 9:05 AM"_s);
    const double shortForm = oneLineWidth(u"From 9:05 AM"_s);
    // The extra pixel keeps rounding from pushing the text into the next form.
    auto c = fitCaption(env, caption, today, now, full + 1);
    // A fatal check, because the lines below dereference the optional.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text, u"Data from 9:05 AM"_s);
    // The full form could be wrapped at this width, yet the short form on a single line is
    // preferred.
    c = fitCaption(env, caption, today, now, shortForm + 1);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text, u"From 9:05 AM"_s);
    // Kept before c is replaced, to compare with the wrapped caption below.
    const double oneLine = c->height;
    // Narrower than the short form: the full form on two lines.
    c = fitCaption(env, caption, today, now, oneLineWidth(u"Data from"_s) + 1);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text, u"Data from 9:05 AM"_s);
    // A factor of 1.5 tells two lines from one without fixing the exact line height.
    EXPECT_GT(c->height, oneLine * 1.5);
    // No room for any: no caption.
    EXPECT_FALSE(fitCaption(env, caption, today, now, 8));
}

TEST(PanelFaces, LoadingFaceFormsAndLabel)
{
    const TextEnvironment env{QFont(u"Inter"_s), false};
    const FernloTextStyle caption = FernloTypography::scaled(1.0).micro;
    // 80 − 24 = 56 < 60: tight, no label.
    EXPECT_EQ(loadingFaceFit(env, caption, u"Loading"_s, 300, 80), (LoadingFaceFit{false, 0}));
    // 84 − 24 = 60 meets the limit exactly, so the limit itself counts as roomy.
    EXPECT_EQ(loadingFaceFit(env, caption, u"Loading"_s, 300, 84).roomy, true);
    // Roomy but 84 − 62 = 22 of room: a short label on one or two lines...
    EXPECT_GT(loadingFaceFit(env, caption, u"Loading"_s, 300, 84).labelLines, 0);
    // ...no room at all below the strip at 84 with a 21 px two-line label in 20 px.
    EXPECT_EQ(loadingFaceFit(env, caption, u"Fetching the last hour of data"_s, 40, 84).labelLines, 1);
    // The word needs one line at this width, so labelLines is the number of lines allowed, not the
    // number used.
    EXPECT_EQ(loadingFaceFit(env, caption, u"Loading"_s, 300, kInf), (LoadingFaceFit{true, 2}));
    // Room alone does not produce lines: without a label the count is 0.
    EXPECT_EQ(loadingFaceFit(env, caption, std::nullopt, 300, 200), (LoadingFaceFit{true, 0}));
}

TEST(PanelFaces, ErrorFaceActions)
{
    const TextEnvironment env{QFont(u"Inter"_s), false};
    const FernloTextStyle caption = FernloTypography::scaled(1.0).micro;
    const QString msg = u"Data unavailable"_s;
    struct Case { double w; double h; bool retry; bool report; ErrorFaceFit fit; };
    // T is the width less 24. One button needs T of at least 156 and both need 2 × 156 = 312,
    // which is why 336 shows both and 179 shows none. The height less 24 must also reach 108.
    const Case cases[] = {
        {300, 120, true, true, {true, 1, false, false}},  // 96 ≥ 60 roomy, 96 < 108 no buttons
        {300, 83, true, true, {false, 1, false, false}},  // 59 < 60 tight
        {200, 200, true, true, {true, 1, true, false}},   // T = 176 < 312
        {336, 200, true, true, {true, 1, true, true}},    // T = 312
        {200, 200, false, true, {true, 1, false, true}},  // report alone
        {179, 200, true, true, {true, 1, false, false}},  // T = 155 < 156
        {300, kInf, true, true, {true, 1, false, false}}, // T = 276 < 312: retry only
    };
    for (const Case &c : cases) {
        ErrorFaceFit want = c.fit;
        // The unbounded row is listed without buttons, so its expected value is completed here:
        // the height is no limit, and T = 276 lies between 156 and 312, which leaves room for
        // Retry alone.
        if (std::isinf(c.h))
            want.showRetry = true;
        EXPECT_EQ(errorFaceFit(env, caption, msg, c.w, c.h, c.retry, c.report), want) << c.w << "x" << c.h;
    }
    // A message that needs two lines keeps them only while 60 of room stay.
    const QString longMsg = u"The dashboard service did not answer in time for this panel"_s;
    // Both buttons are off, so only the height decides the number of lines.
    EXPECT_EQ(errorFaceFit(env, caption, longMsg, 200, 200, false, false).messageLines, 2);
    // 90 − 24 = 66 is just 6 above the limit, less than a second line takes.
    EXPECT_EQ(errorFaceFit(env, caption, longMsg, 200, 90, false, false).messageLines, 1);
}

} // namespace

namespace {

TEST(PanelCard, OutlineSurfaceAndEmphasis)
{
    const auto &dark = FernloColors::dark();
    const auto &hc = FernloColors::highContrast();
    const auto &darkElevation = FernloElevation::forAppearance(AppearanceMode::dark);
    const auto &lightElevation = FernloElevation::forAppearance(AppearanceMode::light);
    const auto &hcElevation = FernloElevation::forAppearance(AppearanceMode::highContrast);

    // The baseline: no emphasis, not stale, not nested and no surface of its own. In the dark
    // appearance this card has no shadow, unlike the light one below.
    PanelCardSpec plain = panelCardSpec(dark, darkElevation, {}, false, false, std::nullopt);
    EXPECT_EQ(plain.outlineColor, dark.border);
    EXPECT_EQ(plain.outlineWidth, 1);
    EXPECT_EQ(plain.surface, dark.surface);
    EXPECT_EQ(plain.radius, 8);
    EXPECT_TRUE(plain.shadows.isEmpty());
    EXPECT_FALSE(plain.hasEmphasisBox);

    // The card is nested too, so the stale outline does not depend on the nesting level.
    EXPECT_EQ(panelCardSpec(dark, darkElevation, {}, true, true, std::nullopt).outlineColor, dark.stale);
    EXPECT_EQ(panelCardSpec(dark, darkElevation, {}, false, true, std::nullopt).surface, dark.surfaceNested);
    // A surface passed in explicitly wins over the nested one.
    EXPECT_EQ(panelCardSpec(dark, darkElevation, {}, false, true, QColor(Qt::red)).surface, QColor(Qt::red));
    EXPECT_EQ(panelCardSpec(hc, hcElevation, {}, false, false, std::nullopt).outlineWidth, 2);
    EXPECT_FALSE(panelCardSpec(FernloColors::light(), lightElevation, {}, false, false, std::nullopt).shadows.isEmpty());

    // The emphasis side wins over the stale tone; fill and accent bar make the box.
    const EmphasisSpec critical = FernloEffects::forAppearance(AppearanceMode::light).criticalEmphasis;
    // Stale is on together with the emphasis, so the outline colour shows which of them wins. The
    // checks dereference border, fill and accentBar, so the light critical emphasis must have all
    // three.
    const PanelCardSpec loud = panelCardSpec(FernloColors::light(), lightElevation, critical, true, false, std::nullopt);
    EXPECT_EQ(loud.outlineColor, critical.border->color);
    EXPECT_EQ(loud.outlineWidth, critical.border->width);
    EXPECT_TRUE(loud.hasEmphasisBox);
    EXPECT_EQ(loud.emphasisFill, *critical.fill);
    EXPECT_EQ(loud.accentWidth, critical.accentBar->width);
}

} // namespace
