/*
 * Works out the look, the wording, the actions and the measurements of an alert card as plain
 * functions that keep no changing state between calls. For the frame, an entrance and its progress
 * become factors, and alertCardFrame applies them to the colours chosen by severity and lifecycle.
 * For the buttons, the action inputs become a list, which can travel through QML as variants and
 * back, and whose button widths are then broken into lines. alertTextPresent decides throughout
 * whether a text counts as given.
 */
#include "design_system/components/alarms/alertcardlook.h"

#include <QEasingCurve>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

// NaN becomes 0, so a progress that cannot be computed shows the start of an entrance. Otherwise
// -0.2 gives 0 and 1.7 gives 1.
double alertLookClamp01(double v) { return std::isnan(v) ? 0.0 : std::min(1.0, std::max(0.0, v)); }

// `top` (with its own alpha) drawn over the opaque `bottom`.
QColor alertLookBlend(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    const auto mix = [a](double t, double b) { return t * a + b * (1 - a); };
    // Keeps the alpha of `bottom`, so an opaque surface stays opaque: white at alpha 0.25 over
    // black gives 0.25 in each channel at alpha 1.
    return QColor::fromRgbF(float(mix(top.redF(), bottom.redF())), float(mix(top.greenF(), bottom.greenF())),
                            float(mix(top.blueF(), bottom.blueF())), bottom.alphaF());
}

// Scales the colour's own alpha and does not replace it: 0.5 with a factor of 0.7 becomes 0.35.
QColor alertLookWithAlpha(QColor color, double factor)
{
    color.setAlphaF(float(color.alphaF() * factor));
    return color;
}

} // namespace

// A lone em dash is a placeholder for a missing text; a longer text that contains one still
// counts.
bool alertTextPresent(const QString &text) { return !text.isEmpty() && text != u"\u2014"_s; }

QColor alertSeverityColor(AlertSeverity severity, const FernloColors &colors)
{
    switch (severity) {
    case AlertSeverity::critical:
        return colors.critical;
    case AlertSeverity::warning:
        return colors.warning;
    case AlertSeverity::info:
        // Info leaves the switch for the final return, which also catches a value outside the
        // enum. With no default label, a compiler can warn about a severity added later.
        break;
    }
    return colors.info;
}

QColor alertSeverityTextColor(AlertSeverity severity, const FernloColors &colors)
{
    switch (severity) {
    case AlertSeverity::critical:
        return colors.criticalText;
    case AlertSeverity::warning:
        return colors.warningText;
    case AlertSeverity::info:
        break;
    }
    // Info has no separate text colour and uses the same one as its accent.
    return colors.info;
}

AlertEntranceFactors alertEntranceFactors(AlertEntrance entrance, double t)
{
    t = alertLookClamp01(t);
    AlertEntranceFactors f;
    if (entrance == AlertEntrance::erupt) {
        // The border comes in over the first quarter and the swell over the rest, so the fill
        // starts only once the border is complete. At t = 0.1 border is 0.4 and swell 0; at t =
        // 0.625 border is 1 and swell 0.875.
        f.border = alertLookClamp01(t / 0.25);
        f.swell = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(alertLookClamp01((t - 0.25) / 0.75));
    } else if (entrance == AlertEntrance::arrival) {
        // Two beats that die away: 1.5 at t = 0, 1 at 0.25, 1.25 at 0.5, then 1 at 0.75 and at the
        // end, so it finishes without a jump.
        f.beat = 1 + 0.5 * (1 - t) * (0.5 + 0.5 * std::cos(4 * std::numbers::pi * t));
    }
    return f;
}

int alertEntranceDuration(AlertEntrance entrance)
{
    switch (entrance) {
    case AlertEntrance::arrival:
        return 400;
    case AlertEntrance::erupt:
        return 2000;
    case AlertEntrance::none:
        break;
    }
    return 0;
}

AlertCardFrame alertCardFrame(AlertSeverity severity, AlertLifecycle lifecycle, const FernloColors &colors,
                              const FernloEffects &effects, const FernloElevation &elevation,
                              const AlertEntranceFactors &factors)
{
    const EmphasisSpec &emphasis = effects.criticalEmphasis;
    const bool critical = severity == AlertSeverity::critical;
    const bool firing = lifecycle == AlertLifecycle::firing;
    const bool acknowledged = lifecycle == AlertLifecycle::acknowledged;
    const bool resolved = lifecycle == AlertLifecycle::resolved;
    const QColor severityColor = alertSeverityColor(severity, colors);

    AlertCardFrame frame;
    frame.background = colors.surface;
    // A resolved card falls through to the plain surface. An acknowledged one keeps 70% of the
    // fill, so a fill alpha of 0.2 becomes 0.14, and a swell below 1 lowers it further.
    if (critical && (firing || acknowledged) && emphasis.fill) {
        double factor = acknowledged ? 0.7 : 1.0;
        if (factors.swell < 1)
            factor *= factors.swell;
        frame.background = alertLookBlend(alertLookWithAlpha(*emphasis.fill, factor), colors.surface);
    }

    frame.borderWidth = 1;
    frame.borderColor = colors.border;
    // The emphasis border is optional. Without it a critical firing card keeps the plain border
    // set above, because the second branch takes critical cards only once they are acknowledged.
    if (critical && firing && emphasis.border) {
        frame.borderWidth = emphasis.border->width;
        frame.borderColor = emphasis.border->color;
        // Only the alpha fades in; the width is at its full value from the first step, so the
        // border does not grow during the entrance.
        if (factors.border < 1)
            frame.borderColor = alertLookWithAlpha(frame.borderColor, factors.border);
    } else if ((critical && acknowledged) || (severity == AlertSeverity::warning && firing)) {
        frame.borderColor = severityColor;
    }

    frame.accentColor = resolved ? colors.stale : severityColor; // the neutral grey
    frame.accentWidth = (critical && firing && emphasis.accentBar) ? emphasis.accentBar->width
                                                                   : elevation.accentBarWidth;
    // Dims the body alone; the frame's colours are left as they are.
    frame.bodyOpacity = resolved ? 0.72 : 1.0;
    return frame;
}

double alertCardBodyInset(AlertCardVariant variant, double contentWidth, const FernloSpacing &spacing)
{
    // The limit is inclusive: with a unit of 4 a focus card gets the wide padding from 560 on. A
    // row never does.
    if (variant == AlertCardVariant::focus && contentWidth >= 140 * spacing.unit)
        return spacing.cardPaddingWide;
    return spacing.cardPadding;
}

QString alertSeverityCapsWord(AlertSeverity severity)
{
    // Indexed by the enum's number, so the words must follow the enum's order with one for each
    // value; a value beyond the table would read outside it. The same holds for the two tables
    // below.
    static const QString words[] = {u"CRITICAL"_s, u"WARNING"_s, u"INFO"_s};
    return words[int(severity)];
}

QString alertLifecycleWord(AlertLifecycle lifecycle)
{
    static const QString words[] = {u"unacknowledged"_s, u"acknowledged"_s, u"resolved"_s};
    return words[int(lifecycle)];
}

QString alertCardSemanticsLabel(const AlertCardSpeech &s)
{
    static const QString severityWords[] = {u"Critical alert"_s, u"Warning alert"_s, u"Info alert"_s};
    // Gives, for example, "Critical alert, unacknowledged: Pump pressure". The value is added only
    // for the focus variant.
    QString label = severityWords[int(s.severity)] + u", "_s + alertLifecycleWord(s.lifecycle) + u": "_s + s.name;
    if (alertTextPresent(s.shelvedText))
        label += u", "_s + s.shelvedText;
    if (alertTextPresent(s.mutedText))
        label += u", "_s + s.mutedText;
    if (s.variant == AlertCardVariant::focus && alertTextPresent(s.valueText)) {
        // At the limit, value and limit coincide, so the phrase and the limit text are left out.
        // Otherwise "8.2 bar" with the limit "8 bar" and no phrase reads "8.2 bar limit 8 bar".
        if (s.direction == BreachDirection::at) {
            label += u", "_s + s.valueText + u" at limit"_s;
        } else {
            const QString phrase = alertTextPresent(s.breachPhrase) ? s.breachPhrase : u"limit"_s;
            label += u", "_s + s.valueText + u' ' + phrase;
            // A missing limit reads as nothing rather than as a dangling space.
            if (alertTextPresent(s.limitText))
                label += u' ' + s.limitText;
        }
    }
    return label;
}

QVariantList alertActionsToVariant(const QList<AlertCardAction> &actions)
{
    QVariantList list;
    for (const AlertCardAction &a : actions)
        list.append(QVariant::fromValue(a));
    return list;
}

QList<AlertCardAction> alertActionsFromVariant(const QVariantList &actions)
{
    QList<AlertCardAction> list;
    for (const QVariant &v : actions) {
        // Entries of another type are dropped, so the result can be shorter than the input and its
        // indices need not match.
        if (v.canConvert<AlertCardAction>())
            list.append(v.value<AlertCardAction>());
    }
    return list;
}

QList<AlertCardAction> alertRowActions(const AlertActionInputs &in)
{
    const bool firing = in.lifecycle == AlertLifecycle::firing;
    QList<AlertCardAction> actions;
    if (firing && !in.shelved && in.onShelve)
        actions.append({AlertCardActionKind::shelve, u"Shelve"_s, -1});
    // Undoing does not require a firing alert, so a resolved card can still be un-shelved or
    // un-muted. Each pair tests the same flag both ways, so its two actions never appear together.
    if (in.shelved && in.onUnshelve)
        actions.append({AlertCardActionKind::unshelve, u"Un-shelve"_s, -1});
    if (firing && !in.muted && in.onMute)
        actions.append({AlertCardActionKind::mute, u"Mute"_s, -1});
    if (in.muted && in.onUnmute)
        actions.append({AlertCardActionKind::unmute, u"Un-mute"_s, -1});
    if (alertAcknowledgeOffered(in))
        actions.append({AlertCardActionKind::acknowledge, u"Acknowledge"_s, -1});
    return actions;
}

// Yields two actions at most, one from each pair. The kinds match those of the row, though the
// wording of mute differs.
QList<AlertCardAction> alertFocusQuietActions(const AlertActionInputs &in)
{
    const bool firing = in.lifecycle == AlertLifecycle::firing;
    QList<AlertCardAction> actions;
    if (firing && !in.shelved && in.onShelve)
        actions.append({AlertCardActionKind::shelve, u"Shelve"_s, 0xE05A});
    if (in.shelved && in.onUnshelve)
        actions.append({AlertCardActionKind::unshelve, u"Un-shelve"_s, -1});
    if (firing && !in.muted && in.onMute)
        actions.append({AlertCardActionKind::mute, u"Mute for you"_s, 0xE1AC});
    if (in.muted && in.onUnmute)
        actions.append({AlertCardActionKind::unmute, u"Un-mute"_s, -1});
    return actions;
}

QList<AlertCardAction> alertFocusActions(const AlertActionInputs &in)
{
    QList<AlertCardAction> actions;
    // Acknowledge leads here, whereas the row puts it last.
    if (alertAcknowledgeOffered(in))
        actions.append({AlertCardActionKind::acknowledge, u"Acknowledge"_s, 0xE06C});
    actions.append(alertFocusQuietActions(in));
    return actions;
}

bool alertAcknowledgeOffered(const AlertActionInputs &in)
{
    return in.lifecycle == AlertLifecycle::firing && in.onAcknowledge;
}

QList<QList<int>> alertFlowLines(const QList<double> &widths, double available, double spacing)
{
    QList<QList<int>> lines;
    double x = 0;
    for (int i = 0; i < widths.size(); ++i) {
        // The first width opens a line whatever its size, and a width larger than `available` gets
        // a line to itself. Widths 60, 50, 70 with 120 available and a spacing of 8 give [0, 1]
        // and [2]: 60 + 8 + 50 is 118, and the third no longer fits.
        if (lines.isEmpty() || x + spacing + widths[i] > available) {
            lines.append(QList<int>{i});
            x = widths[i];
        } else {
            lines.last().append(i);
            x += spacing + widths[i];
        }
    }
    return lines;
}

double alertRowButtonWidth(const AlertCardAction &action, double labelWidth, double unit)
{
    // With a unit of 4 a label of 60 gives 76 for acknowledge and 72 for the others; a label of 20
    // is raised to the minimum of 48.
    const double inset = (action.kind == AlertCardActionKind::acknowledge ? 2 : 1.5) * unit;
    return std::max(48.0, labelWidth + 2 * inset);
}

bool alertRowIsWide(double width) { return width >= kAlertRowWideFrom; }

AlertFocusWidthClass alertFocusWidthClass(double width, double unit)
{
    // The widest class is tested first. With a unit of 4 the classes begin at 944 and 560; the
    // lower one is also where alertCardBodyInset widens the padding.
    if (width >= 236 * unit)
        return AlertFocusWidthClass::wide;
    if (width >= 140 * unit)
        return AlertFocusWidthClass::medium;
    return AlertFocusWidthClass::narrow;
}

double alertFocusEvidenceHeight(AlertFocusWidthClass widthClass, double unit)
{
    return (widthClass == AlertFocusWidthClass::narrow ? 18 : 21) * unit;
}

bool alertQuietActionsSideBySide(int count, double widerButton, double offered, double unit)
{
    // Counts the wider button twice, so both can have equal widths, plus a gap of two units.
    // Buttons of 100 with a unit of 4 need 208.
    return count == 2 && offered >= 2 * widerButton + 2 * unit;
}

QString alertBigValueCaption(BreachDirection direction, const QString &breachPhrase)
{
    // The direction comes before the phrase: at the limit, a given phrase is ignored.
    if (direction == BreachDirection::at)
        return u"at limit"_s;
    if (alertTextPresent(breachPhrase))
        return breachPhrase;
    return BreachDirectionWords::arrow(direction) + u" limit"_s;
}

FernloTextStyle alertFocusTitleStyle(const FernloTypography &type)
{
    // A size of zero or less falls back to 24. The result is five sixths of the size, so 24
    // becomes 20 and 30 becomes 25.
    const double size = type.figure.fontSize > 0 ? type.figure.fontSize : 24;
    return type.figure.withFontSize(size * 20.0 / 24.0);
}

} // namespace korvo::ds

#include "moc_alertcardlook.cpp"
