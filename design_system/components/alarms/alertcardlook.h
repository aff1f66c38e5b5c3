#pragma once

// What the alert card decides from its inputs and the theme, as plain
// functions: colours of the frame, the entrance's factors, the spoken label,
// the offered actions and the width classes of its two bodies.

#include "design_system/components/alarms/alertcardenums.h"
#include "design_system/components/alarms/breachdirection.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernloeffects.h"
#include "design_system/tokens/fernloelevation.h"
#include "design_system/tokens/fernlospacing.h"
#include "design_system/tokens/fernlotextstyle.h"
#include "design_system/tokens/fernlotypography.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantList>

namespace korvo::ds {

// A display text counts as given when it is neither empty nor "—".
[[nodiscard]] bool alertTextPresent(const QString &text);

[[nodiscard]] QColor alertSeverityColor(AlertSeverity severity, const FernloColors &colors);
[[nodiscard]] QColor alertSeverityTextColor(AlertSeverity severity, const FernloColors &colors);

// The entrance's multipliers at linear progress t (0..1); all 1 for none.
struct AlertEntranceFactors {
    double border = 1;
    double swell = 1;
    double beat = 1;
    friend bool operator==(const AlertEntranceFactors &, const AlertEntranceFactors &) = default;
};
[[nodiscard]] AlertEntranceFactors alertEntranceFactors(AlertEntrance entrance, double t);
// Length of an entrance in ms (0 for none).
[[nodiscard]] int alertEntranceDuration(AlertEntrance entrance);

// The arrival beats the glow up to 1.5 times its strength; the cached halo is
// drawn at that strength and every factor becomes the layer's opacity.
inline constexpr double kAlertGlowHeadroom = 1.5;

struct AlertCardFrame {
    QColor background;
    double borderWidth = 1;
    QColor borderColor;
    QColor accentColor;
    double accentWidth = 3;
    double bodyOpacity = 1;
};
[[nodiscard]] AlertCardFrame alertCardFrame(AlertSeverity severity, AlertLifecycle lifecycle,
                                            const FernloColors &colors, const FernloEffects &effects,
                                            const FernloElevation &elevation, const AlertEntranceFactors &factors);

// The body's inset on each side, before the accent bar's width is added on
// the left; contentWidth is the width offered to the card's content.
[[nodiscard]] double alertCardBodyInset(AlertCardVariant variant, double contentWidth, const FernloSpacing &spacing);

struct AlertCardSpeech {
    AlertSeverity severity = AlertSeverity::critical;
    AlertLifecycle lifecycle = AlertLifecycle::firing;
    QString name;
    QString shelvedText;
    QString mutedText;
    AlertCardVariant variant = AlertCardVariant::row;
    QString valueText;
    QString limitText;
    BreachDirection direction = BreachDirection::above;
    QString breachPhrase;
};
// The card's one spoken sentence.
[[nodiscard]] QString alertCardSemanticsLabel(const AlertCardSpeech &speech);

// One offered control: which callback it calls, its label and its icon (a
// code point of the icon font, or -1).
struct AlertCardAction {
    Q_GADGET
    QML_VALUE_TYPE(alertCardAction)
    Q_PROPERTY(korvo::ds::AlertCardActionKindNs::AlertCardActionKind kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(int icon MEMBER icon CONSTANT)
    Q_PROPERTY(bool hasIcon READ hasIcon CONSTANT)
    // Compiled QML compares an enum read from a value type wrongly; the
    // acknowledge look reads this instead.
    Q_PROPERTY(bool acknowledges READ acknowledges CONSTANT)
public:
    AlertCardActionKind kind = AlertCardActionKind::acknowledge;
    QString label;
    int icon = -1;
    [[nodiscard]] bool hasIcon() const { return icon >= 0; }
    [[nodiscard]] bool acknowledges() const { return kind == AlertCardActionKind::acknowledge; }
    friend bool operator==(const AlertCardAction &, const AlertCardAction &) = default;
};

// The actions as QML lists them (each a QVariant of AlertCardAction), and back.
[[nodiscard]] QVariantList alertActionsToVariant(const QList<AlertCardAction> &actions);
[[nodiscard]] QList<AlertCardAction> alertActionsFromVariant(const QVariantList &actions);

// The state and the callbacks given, from which the offered actions follow.
struct AlertActionInputs {
    AlertLifecycle lifecycle = AlertLifecycle::firing;
    bool shelved = false;
    bool muted = false;
    bool onAcknowledge = false;
    bool onShelve = false;
    bool onUnshelve = false;
    bool onMute = false;
    bool onUnmute = false;
};
// The row body's buttons: Shelve, Un-shelve, Mute, Un-mute, Acknowledge.
[[nodiscard]] QList<AlertCardAction> alertRowActions(const AlertActionInputs &inputs);
// The focus body's quiet buttons: Shelve, Un-shelve, Mute for you, Un-mute.
[[nodiscard]] QList<AlertCardAction> alertFocusQuietActions(const AlertActionInputs &inputs);
[[nodiscard]] bool alertAcknowledgeOffered(const AlertActionInputs &inputs);

// Greedy lines of a flow: item indices per line, `spacing` between items; an
// item wider than the place gets a line of its own.
[[nodiscard]] QList<QList<int>> alertFlowLines(const QList<double> &widths, double available, double spacing);
// A row card's action button: its label's width plus 1.5 base units on each
// side (2 for Acknowledge), at least 48.
[[nodiscard]] double alertRowButtonWidth(const AlertCardAction &action, double labelWidth, double unit);

// The row body takes its one-row layout from this width on.
inline constexpr double kAlertRowWideFrom = 480;
[[nodiscard]] bool alertRowIsWide(double width);

namespace AlertFocusWidthClassNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AlertFocusWidthClass)
enum class AlertFocusWidthClass { narrow, medium, wide };
Q_ENUM_NS(AlertFocusWidthClass)
} // namespace AlertFocusWidthClassNs
using AlertFocusWidthClass = AlertFocusWidthClassNs::AlertFocusWidthClass;

// Wide from 236 base units, medium from 140, else narrow.
[[nodiscard]] AlertFocusWidthClass alertFocusWidthClass(double width, double unit);
// The evidence sparkline's height: 18 base units when narrow, else 21.
[[nodiscard]] double alertFocusEvidenceHeight(AlertFocusWidthClass widthClass, double unit);
// Two quiet buttons share a row in equal halves when the place fits twice the
// wider one plus 2 base units.
[[nodiscard]] bool alertQuietActionsSideBySide(int count, double widerButton, double offered, double unit);

// "CRITICAL", "WARNING" or "INFO".
[[nodiscard]] QString alertSeverityCapsWord(AlertSeverity severity);
// "unacknowledged", "acknowledged" or "resolved".
[[nodiscard]] QString alertLifecycleWord(AlertLifecycle lifecycle);
// The acknowledge control first when offered, then the quiet actions.
[[nodiscard]] QList<AlertCardAction> alertFocusActions(const AlertActionInputs &inputs);

// The words between the big value and its limit.
[[nodiscard]] QString alertBigValueCaption(BreachDirection direction, const QString &breachPhrase);
// The focus body's title: the 24 px figure style at 20/24 of its size.
[[nodiscard]] FernloTextStyle alertFocusTitleStyle(const FernloTypography &type);

} // namespace korvo::ds
