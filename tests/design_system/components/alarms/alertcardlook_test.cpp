/*
 * Checks the helper functions behind the alert cards: from severity, lifecycle, appearance, width
 * and entrance progress they work out colours, frames, spoken labels, offered buttons and line
 * breaks, which are compared with literals or palette entries. The frame tests fetch palette,
 * effects and elevation for one appearance through lookTheme() and pass them to alertCardFrame()
 * with entrance factors. No card item is created, though the big-value layout measures real fonts.
 */
#include "design_system/components/alarms/alertbigvalue.h"
#include "design_system/components/alarms/alertcardlook.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

const FernloColors &lookDark() { return FernloColors::dark(); }

// Bundles the three theme sets that alertCardFrame() takes. The members are references, so the
// struct owns nothing and the sets handed to it have to outlive it.
struct LookTheme {
    const FernloColors &colors;
    const FernloEffects &effects;
    const FernloElevation &elevation;
};

LookTheme lookTheme(AppearanceMode mode)
{
    return {FernloColors::forAppearance(mode), FernloEffects::forAppearance(mode),
            FernloElevation::forAppearance(mode)};
}

// Source-over blending of top on bottom, with the alpha of top scaled by alphaFactor first. For
// the tint 0x1AB71C1C the alpha is 26/255, about 0.102; a factor of 0.7 lowers it to about 0.071.
// The alpha of bottom is ignored and the result is opaque, because fromRgbF() is given no alpha.
QColor lookOver(QColor top, const QColor &bottom, double alphaFactor)
{
    const double a = top.alphaF() * alphaFactor;
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// Allows one step of 255 per channel, since blending in floating point and rounding back to 8 bits
// can differ by one from another way of computing the same mix.
bool lookNear(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1
        && std::abs(a.blue() - b.blue()) <= 1 && std::abs(a.alpha() - b.alpha()) <= 1;
}

TEST(AlertCardLook, SeverityColoursFollowTheirRoles)
{
    const FernloColors &c = lookDark();
    EXPECT_EQ(alertSeverityColor(AlertSeverity::critical, c), c.critical);
    EXPECT_EQ(alertSeverityTextColor(AlertSeverity::critical, c), c.criticalText);
    EXPECT_EQ(alertSeverityColor(AlertSeverity::warning, c), c.warning);
    EXPECT_EQ(alertSeverityTextColor(AlertSeverity::warning, c), c.warningText);
    EXPECT_EQ(alertSeverityColor(AlertSeverity::info, c), QColor(0x5B, 0x9B, 0xFF));
    EXPECT_EQ(alertSeverityTextColor(AlertSeverity::info, c), c.info);
}

TEST(AlertCardLook, FrameOfEachStateInEachAppearance)
{
    // Default factors stand for a card at rest; the erupt test checks that they equal the factors
    // at progress 1.0.
    const AlertEntranceFactors still;
    // Dark: critical firing takes the emphasis border, tint and a heavy accent.
    {
        const LookTheme t = lookTheme(AppearanceMode::dark);
        const AlertCardFrame f =
            alertCardFrame(AlertSeverity::critical, AlertLifecycle::firing, t.colors, t.effects, t.elevation, still);
        EXPECT_EQ(f.borderWidth, 2);
        EXPECT_EQ(f.borderColor, QColor(0xD6, 0x35, 0x28));
        EXPECT_TRUE(lookNear(f.background, lookOver(QColor::fromRgba(0x1AB71C1C), t.colors.surface, 1.0)));
        EXPECT_EQ(f.accentColor, t.colors.critical);
        EXPECT_EQ(f.accentWidth, 3); // no accent-bar side in the dark emphasis
        EXPECT_EQ(f.bodyOpacity, 1.0);

        const AlertCardFrame ack = alertCardFrame(AlertSeverity::critical, AlertLifecycle::acknowledged, t.colors,
                                                  t.effects, t.elevation, still);
        EXPECT_EQ(ack.borderWidth, 1);
        EXPECT_EQ(ack.borderColor, t.colors.critical);
        // Acknowledging keeps the hue but takes the tint at 70% of its alpha and narrows the
        // border from 2 to 1.
        EXPECT_TRUE(lookNear(ack.background, lookOver(QColor::fromRgba(0x1AB71C1C), t.colors.surface, 0.7)));

        const AlertCardFrame resolved = alertCardFrame(AlertSeverity::critical, AlertLifecycle::resolved, t.colors,
                                                       t.effects, t.elevation, still);
        // Resolved drops the severity from the frame: even a critical card gets the plain surface,
        // the neutral border and the grey accent, with the body dimmed to 0.72.
        EXPECT_EQ(resolved.background, t.colors.surface);
        EXPECT_EQ(resolved.borderColor, t.colors.border);
        EXPECT_EQ(resolved.accentColor, t.colors.stale); // the neutral grey, not the strong one
        EXPECT_EQ(resolved.accentColor.rgba(), 0xFF66707Au);
        EXPECT_EQ(resolved.bodyOpacity, 0.72);

        const AlertCardFrame warning = alertCardFrame(AlertSeverity::warning, AlertLifecycle::firing, t.colors,
                                                      t.effects, t.elevation, still);
        EXPECT_EQ(warning.borderColor, t.colors.warning);
        EXPECT_EQ(warning.background, t.colors.surface);
        const AlertCardFrame warningAck = alertCardFrame(AlertSeverity::warning, AlertLifecycle::acknowledged,
                                                         t.colors, t.effects, t.elevation, still);
        EXPECT_EQ(warningAck.borderColor, t.colors.border);
        const AlertCardFrame info =
            alertCardFrame(AlertSeverity::info, AlertLifecycle::firing, t.colors, t.effects, t.elevation, still);
        EXPECT_EQ(info.borderColor, t.colors.border);
        EXPECT_EQ(info.accentColor, t.colors.info);
    }
    // Light: a 3 px border, the pink fill and the 8 px accent bar.
    {
        const LookTheme t = lookTheme(AppearanceMode::light);
        const AlertCardFrame f =
            alertCardFrame(AlertSeverity::critical, AlertLifecycle::firing, t.colors, t.effects, t.elevation, still);
        EXPECT_EQ(f.borderWidth, 3);
        EXPECT_EQ(f.borderColor, QColor(0xDC, 0x26, 0x26));
        // rgb() drops the alpha and reduces each channel to 8 bits, so the fill only has to match
        // at that precision and not in QColor's finer internal components, which operator==
        // compares.
        EXPECT_EQ(f.background.rgb(), QColor(0xFE, 0xF2, 0xF2).rgb());
        EXPECT_EQ(f.accentWidth, 8);
    }
    // High contrast: a 2 px black border, no tint, a 6 px accent bar.
    {
        const LookTheme t = lookTheme(AppearanceMode::highContrast);
        const AlertCardFrame f =
            alertCardFrame(AlertSeverity::critical, AlertLifecycle::firing, t.colors, t.effects, t.elevation, still);
        EXPECT_EQ(f.borderWidth, 2);
        EXPECT_EQ(f.borderColor, QColor(Qt::black));
        EXPECT_EQ(f.background, t.colors.surface);
        EXPECT_EQ(f.accentWidth, 6);
        const AlertCardFrame warning = alertCardFrame(AlertSeverity::warning, AlertLifecycle::firing, t.colors,
                                                      t.effects, t.elevation, still);
        EXPECT_EQ(warning.accentWidth, 6); // the heavy stroke of this set
    }
}

// Erupt runs in two stages: the border comes in first, then the tint swells. The samples sit at
// the start, inside the first stage, inside the second and at the end, so a tint that starts
// together with the border fails at the second sample.
TEST(AlertCardLook, EruptFadesTheBorderInThenSwellsTheTint)
{
    const LookTheme t = lookTheme(AppearanceMode::light);
    const AlertEntranceFactors start = alertEntranceFactors(AlertEntrance::erupt, 0.0);
    EXPECT_EQ(start.border, 0.0);
    EXPECT_EQ(start.swell, 0.0);
    const AlertEntranceFactors quarter = alertEntranceFactors(AlertEntrance::erupt, 0.125); // 250 ms of 2 s
    EXPECT_DOUBLE_EQ(quarter.border, 0.5);
    EXPECT_EQ(quarter.swell, 0.0);
    const AlertEntranceFactors late = alertEntranceFactors(AlertEntrance::erupt, 0.625);
    EXPECT_EQ(late.border, 1.0);
    // If the swell covers the last three quarters of the run, progress 0.625 is its midpoint,
    // (0.625 - 0.25) / 0.75 = 0.5, and the cubic ease-out gives 1 - 0.5^3 = 0.875.
    EXPECT_NEAR(late.swell, 1 - std::pow(0.5, 3), 1e-9);
    // The end has to equal the default factors exactly, so that a finished entrance and a card
    // without one give the same frame.
    EXPECT_EQ(alertEntranceFactors(AlertEntrance::erupt, 1.0), AlertEntranceFactors{});

    const AlertCardFrame half = alertCardFrame(AlertSeverity::critical, AlertLifecycle::firing, t.colors, t.effects,
                                               t.elevation, quarter);
    EXPECT_EQ(half.borderWidth, 3); // width kept
    // The fade works on alpha and not on width, so the border stays 3 wide throughout: 0.5 * 255 =
    // 127.5, rounded to 128.
    EXPECT_EQ(half.borderColor.alpha(), 128);
    EXPECT_EQ(half.background.rgb(), t.colors.surface.rgb()); // no tint yet

    // Warning and info cards look the same throughout.
    for (AlertSeverity s : {AlertSeverity::warning, AlertSeverity::info}) {
        const AlertCardFrame a = alertCardFrame(s, AlertLifecycle::firing, t.colors, t.effects, t.elevation, start);
        const AlertCardFrame b = alertCardFrame(s, AlertLifecycle::firing, t.colors, t.effects, t.elevation, {});
        EXPECT_EQ(a.background, b.background);
        EXPECT_EQ(a.borderColor, b.borderColor);
    }
}

TEST(AlertCardLook, ArrivalBeatsTwiceFromOneAndAHalfDownToOne)
{
    // Progress covers a run of 400 ms: the beat is down from 1.5 to 1.0 at 100 ms, back up at 1.25
    // at 200 ms and ends at 1.0. The second rise above 1.0 is half the first.
    EXPECT_DOUBLE_EQ(alertEntranceFactors(AlertEntrance::arrival, 0.0).beat, 1.5);
    EXPECT_NEAR(alertEntranceFactors(AlertEntrance::arrival, 0.25).beat, 1.0, 1e-9);  // first trough
    EXPECT_NEAR(alertEntranceFactors(AlertEntrance::arrival, 0.5).beat, 1.25, 1e-9);  // second beat
    EXPECT_NEAR(alertEntranceFactors(AlertEntrance::arrival, 1.0).beat, 1.0, 1e-9);
    EXPECT_EQ(alertEntranceFactors(AlertEntrance::arrival, 0.3).border, 1.0);
    EXPECT_EQ(alertEntranceDuration(AlertEntrance::arrival), 400);
    EXPECT_EQ(alertEntranceDuration(AlertEntrance::erupt), 2000);
}

TEST(AlertCardLook, BodyInsetAndWidthClasses)
{
    const FernloSpacing &s = FernloSpacing::standard();
    EXPECT_EQ(alertCardBodyInset(AlertCardVariant::row, 900, s), 16);
    EXPECT_EQ(alertCardBodyInset(AlertCardVariant::focus, 560, s), 20);
    EXPECT_EQ(alertCardBodyInset(AlertCardVariant::focus, 559.9, s), 16);

    EXPECT_TRUE(alertRowIsWide(480));
    EXPECT_FALSE(alertRowIsWide(479.9));

    struct Case {
        double width;
        AlertFocusWidthClass widthClass;
        double evidence;
    };
    // Widths sit on and just below each bound, so turning >= into > would fail: 944 is wide and
    // 943.9 medium, 560 medium and 559.9 narrow. The height depends on the class alone, 84 for
    // wide and medium and 72 for narrow.
    const Case cases[] = {{944, AlertFocusWidthClass::wide, 84},
                          {943.9, AlertFocusWidthClass::medium, 84},
                          {560, AlertFocusWidthClass::medium, 84},
                          {559.9, AlertFocusWidthClass::narrow, 72},
                          {200, AlertFocusWidthClass::narrow, 72}};
    for (const Case &c : cases) {
        EXPECT_EQ(alertFocusWidthClass(c.width, 4), c.widthClass) << c.width;
        EXPECT_EQ(alertFocusEvidenceHeight(alertFocusWidthClass(c.width, 4), 4), c.evidence) << c.width;
    }
}

TEST(AlertCardLook, TwoQuietButtonsShareARowOnlyWhenBothFit)
{
    EXPECT_TRUE(alertQuietActionsSideBySide(2, 150, 320, 4));
    // Two buttons of 150 take 300, and 308 leaves 8 for the gap between them; at 300 they would
    // only fit with no gap, so the answer is no.
    EXPECT_TRUE(alertQuietActionsSideBySide(2, 150, 308, 4));
    EXPECT_FALSE(alertQuietActionsSideBySide(2, 150, 300, 4));
    EXPECT_FALSE(alertQuietActionsSideBySide(1, 150, 900, 4));
    EXPECT_FALSE(alertQuietActionsSideBySide(3, 150, 900, 4));
}

// Fills an AlertCardSpeech by position. Several neighbours are QString, so a swap of shelved and
// muted or of value and limit would still compile and only show in the labels. The defaults
// describe a row card with no extra texts.
AlertCardSpeech lookSpeech(AlertSeverity severity, AlertLifecycle lifecycle, const QString &name,
                           const QString &shelved = {}, const QString &muted = {},
                           AlertCardVariant variant = AlertCardVariant::row, const QString &value = {},
                           const QString &limit = {}, BreachDirection direction = BreachDirection::above,
                           const QString &phrase = {})
{
    return {severity, lifecycle, name, shelved, muted, variant, value, limit, direction, phrase};
}

TEST(AlertCardLook, SpokenLabels)
{
    struct Case {
        AlertCardSpeech speech;
        QString label;
    };
    // The label is severity, lifecycle and name, then the shelved and muted texts separated by
    // commas; an empty text or a lone dash is skipped. In the focus variant the value follows with
    // its phrase and limit. With no phrase the word limit stands in, as in 3 bar limit 4 bar, and
    // a value at its limit reads "at limit" in place of both.
    const Case cases[] = {
        {lookSpeech(AlertSeverity::critical, AlertLifecycle::firing, u"Boiler 2 overheating"_s),
         u"Critical alert, unacknowledged: Boiler 2 overheating"_s},
        {lookSpeech(AlertSeverity::warning, AlertLifecycle::acknowledged, u"Tank low"_s, u"Shelved until 14:00"_s,
          u"Muted for you"_s),
         u"Warning alert, acknowledged: Tank low, Shelved until 14:00, Muted for you"_s},
        {lookSpeech(AlertSeverity::info, AlertLifecycle::resolved, u"Pump restarted"_s, u"\u2014"_s, QString()),
         u"Info alert, resolved: Pump restarted"_s},
        // The row variant never speaks the value.
        {lookSpeech(AlertSeverity::critical, AlertLifecycle::firing, u"Boiler"_s, {}, {}, AlertCardVariant::row,
          u"92 °C"_s, u"85 °C"_s),
         u"Critical alert, unacknowledged: Boiler"_s},
        {lookSpeech(AlertSeverity::critical, AlertLifecycle::firing, u"Boiler"_s, {}, {}, AlertCardVariant::focus,
          u"92 °C"_s, u"85 °C"_s, BreachDirection::above, u"above alarm limit"_s),
         u"Critical alert, unacknowledged: Boiler, 92 °C above alarm limit 85 °C"_s},
        {lookSpeech(AlertSeverity::critical, AlertLifecycle::firing, u"Boiler"_s, {}, {}, AlertCardVariant::focus,
          u"3 bar"_s, u"4 bar"_s, BreachDirection::below),
         u"Critical alert, unacknowledged: Boiler, 3 bar limit 4 bar"_s},
        {lookSpeech(AlertSeverity::warning, AlertLifecycle::firing, u"Boiler"_s, {}, {}, AlertCardVariant::focus,
          u"85 °C"_s, u"85 °C"_s, BreachDirection::at, u"above alarm limit"_s),
         u"Warning alert, unacknowledged: Boiler, 85 °C at limit"_s},
        // A missing limit reads as nothing, never as a failure.
        {lookSpeech(AlertSeverity::critical, AlertLifecycle::firing, u"Boiler"_s, {}, {}, AlertCardVariant::focus,
          u"92 °C"_s, QString(), BreachDirection::above, u"above alarm limit"_s),
         u"Critical alert, unacknowledged: Boiler, 92 °C above alarm limit"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(alertCardSemanticsLabel(c.speech), c.label);
}

// Reduces actions to their labels, keeping the order, so one comparison checks which buttons are
// offered, their wording and their sequence.
QStringList lookLabels(const QList<AlertCardAction> &actions)
{
    QStringList labels;
    for (const AlertCardAction &a : actions)
        labels << a.label;
    return labels;
}

TEST(AlertCardLook, OfferedActionsFollowStateAndCallbacks)
{
    // The five trailing flags say which callbacks exist; setting them all leaves lifecycle,
    // shelved and muted to decide what is offered.
    const auto all = [](AlertLifecycle lifecycle, bool shelved, bool muted) {
        return AlertActionInputs{lifecycle, shelved, muted, true, true, true, true, true};
    };
    EXPECT_EQ(lookLabels(alertRowActions(all(AlertLifecycle::firing, false, false))),
              (QStringList{u"Shelve"_s, u"Mute"_s, u"Acknowledge"_s}));
    EXPECT_EQ(lookLabels(alertRowActions(all(AlertLifecycle::firing, true, true))),
              (QStringList{u"Un-shelve"_s, u"Un-mute"_s, u"Acknowledge"_s}));
    // Acknowledged: shelve, mute and acknowledge need firing; lifting stays.
    EXPECT_TRUE(alertRowActions(all(AlertLifecycle::acknowledged, false, false)).isEmpty());
    EXPECT_EQ(lookLabels(alertRowActions(all(AlertLifecycle::acknowledged, true, false))),
              QStringList{u"Un-shelve"_s});
    // An absent callback is never offered.
    AlertActionInputs onlyAck;
    // No lifecycle is set here, yet Acknowledge is expected and needs a firing alert, so default
    // inputs have to count as firing.
    onlyAck.onAcknowledge = true;
    EXPECT_EQ(lookLabels(alertRowActions(onlyAck)), QStringList{u"Acknowledge"_s});
    EXPECT_TRUE(alertRowActions(AlertActionInputs{}).isEmpty());

    // The focus card splits its actions: Acknowledge is asked about separately through
    // alertAcknowledgeOffered(), and the quiet ones carry icons and a longer mute label than the
    // row.
    const QList<AlertCardAction> quiet = alertFocusQuietActions(all(AlertLifecycle::firing, false, false));
    EXPECT_EQ(lookLabels(quiet), (QStringList{u"Shelve"_s, u"Mute for you"_s}));
    EXPECT_EQ(quiet[0].icon, 0xE05A);
    EXPECT_EQ(quiet[1].icon, 0xE1AC);
    const QList<AlertCardAction> lifted = alertFocusQuietActions(all(AlertLifecycle::acknowledged, true, true));
    EXPECT_EQ(lookLabels(lifted), (QStringList{u"Un-shelve"_s, u"Un-mute"_s}));
    EXPECT_FALSE(lifted[0].hasIcon());
    EXPECT_FALSE(alertAcknowledgeOffered(all(AlertLifecycle::acknowledged, true, true)));
    EXPECT_EQ(lookLabels(alertFocusActions(all(AlertLifecycle::firing, false, true))),
              (QStringList{u"Acknowledge"_s, u"Shelve"_s, u"Un-mute"_s}));
}

TEST(AlertCardLook, RowButtonsFlowInLinesThatFit)
{
    using Lines = QList<QList<int>>;
    // Widths 70, 60 and 120 add up to 250, and two gaps of 4 make 258, so a place of 250 is too
    // narrow for one line. At 100 the button of 120 is wider than the place and still gets a line
    // of its own.
    EXPECT_EQ(alertFlowLines({70, 60, 120}, 300, 4), (Lines{{0, 1, 2}}));
    EXPECT_EQ(alertFlowLines({70, 60, 120}, 250, 4), (Lines{{0, 1}, {2}}));
    EXPECT_EQ(alertFlowLines({70, 60, 120}, 100, 4), (Lines{{0}, {1}, {2}}));
    EXPECT_EQ(alertFlowLines({70, 60, 120}, 258, 4), (Lines{{0, 1, 2}})); // exactly full
    EXPECT_TRUE(alertFlowLines({}, 100, 4).isEmpty());
    const AlertCardAction ack{AlertCardActionKind::acknowledge, u"Acknowledge"_s, -1};
    const AlertCardAction mute{AlertCardActionKind::mute, u"Mute"_s, -1};
    // Acknowledge adds 16 to its label width, 80 to 96, and the quiet button 12, 40 to 52. A label
    // of 30 would give 42 and is raised to the minimum of 48.
    EXPECT_EQ(alertRowButtonWidth(ack, 80, 4), 96);
    EXPECT_EQ(alertRowButtonWidth(mute, 30, 4), 48);
    EXPECT_EQ(alertRowButtonWidth(mute, 40, 4), 52);
}

TEST(AlertCardLook, CaptionsWordsAndTitle)
{
    EXPECT_EQ(alertBigValueCaption(BreachDirection::at, u"above alarm limit"_s), u"at limit"_s);
    EXPECT_EQ(alertBigValueCaption(BreachDirection::above, u"above alarm limit"_s), u"above alarm limit"_s);
    EXPECT_EQ(alertBigValueCaption(BreachDirection::above, QString()), u"\u25B2 limit"_s);
    // A lone dash counts as no phrase, just like a null string, so both fall back to the arrow and
    // the word limit.
    EXPECT_EQ(alertBigValueCaption(BreachDirection::below, u"\u2014"_s), u"\u25BC limit"_s);
    EXPECT_EQ(alertSeverityCapsWord(AlertSeverity::warning), u"WARNING"_s);
    EXPECT_EQ(alertLifecycleWord(AlertLifecycle::firing), u"unacknowledged"_s);
    EXPECT_DOUBLE_EQ(alertFocusTitleStyle(FernloTypography::scaled(1.0)).fontSize, 20);
    EXPECT_DOUBLE_EQ(alertFocusTitleStyle(FernloTypography::scaled(1.2)).fontSize, 24);
    EXPECT_EQ(alertFocusTitleStyle(FernloTypography::scaled(1.0)).fontWeight, 600);
}

TEST(AlertBigValue, SharesOneBaselineAndShrinksOnlyTheValue)
{
    // Measuring uses the application font, so a QGuiApplication has to exist before this test
    // runs.
    const TextEnvironment env{QGuiApplication::font(), false};
    const FernloTypography type = FernloTypography::scaled(1.0);
    const QFont valueFont = type.figureXLarge.font();
    const QFont captionFont = type.bodySmall.font();
    const QFont limitFont = type.figure.font();

    const AlertBigValueLayout roomy = alertBigValueLayout(env, valueFont, captionFont, limitFont, u"92.4 °C"_s,
                                                          u"above alarm limit"_s, u"85 °C"_s, false, 1000, 4);
    ASSERT_EQ(roomy.pieces.size(), 3);
    for (const AlertBigValuePiece &p : roomy.pieces) {
        EXPECT_EQ(p.scale, 1.0);
        // Tops may differ with the font sizes; top plus baseline is what the pieces have in
        // common, so the three texts stand on one line.
        EXPECT_NEAR(p.topLeft.y() + p.baseline, roomy.sharedBaseline, 1e-9) << p.text.toStdString();
    }
    EXPECT_NEAR(roomy.pieces[1].topLeft.x(), roomy.pieces[0].width + 10, 1e-9); // 2.5 base units apart

    // At limit: value and caption only, the limit still measured.
    const AlertBigValueLayout at = alertBigValueLayout(env, valueFont, captionFont, limitFont, u"85 °C"_s,
                                                       u"at limit"_s, QString(), true, 1000, 4);
    ASSERT_EQ(at.pieces.size(), 2);
    EXPECT_EQ(at.pieces[1].text, u"at limit"_s);

    // A value wider than the place shrinks; caption and limit keep their
    // size and wrap below on a shared baseline of their own line.
    const QString longValue = u"123456789012345.678 kPa"_s;
    // A short caption, so that caption and limit share the second line.
    const AlertBigValueLayout tight = alertBigValueLayout(env, valueFont, captionFont, limitFont, longValue,
                                                          u"above"_s, u"85 kPa"_s, false, 200, 4);
    ASSERT_EQ(tight.pieces.size(), 3);
    EXPECT_LT(tight.pieces[0].scale, 1.0);
    // The width is the one after scaling, so shrinking stops just when the value fills the 200
    // available.
    EXPECT_NEAR(tight.pieces[0].width, 200, 1e-6);
    EXPECT_EQ(tight.pieces[1].scale, 1.0);
    EXPECT_EQ(tight.pieces[2].scale, 1.0);
    EXPECT_GT(tight.pieces[1].topLeft.y(), tight.pieces[0].topLeft.y());
    EXPECT_NEAR(tight.pieces[1].topLeft.y() + tight.pieces[1].baseline,
                tight.pieces[2].topLeft.y() + tight.pieces[2].baseline, 1e-9);
}

} // namespace
