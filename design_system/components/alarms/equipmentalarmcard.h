#pragma once

// The equipment alarm card's values and rules: its enums, the supporting
// metric, the spoken label, the breach line, the chrome of each choreography
// frame and the split body's arrangement. The item and the QML bind to these.

#include "design_system/components/alarms/breachdirection.h"
#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/tokens/emphasisspec.h"
#include "design_system/tokens/fernlotypography.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

// QML: AlarmLifecycle.AlarmLifecycle.unacked and so on.
namespace AlarmLifecycleNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AlarmLifecycle)
enum class AlarmLifecycle { unacked, acked };
Q_ENUM_NS(AlarmLifecycle)
} // namespace AlarmLifecycleNs
using AlarmLifecycle = AlarmLifecycleNs::AlarmLifecycle;

namespace AlarmCardScaleNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AlarmCardScale)
enum class AlarmCardScale { standard, board };
Q_ENUM_NS(AlarmCardScale)
} // namespace AlarmCardScaleNs
using AlarmCardScale = AlarmCardScaleNs::AlarmCardScale;

namespace AlarmCardLayoutNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AlarmCardLayout)
enum class AlarmCardLayout { stacked, split };
Q_ENUM_NS(AlarmCardLayout)
} // namespace AlarmCardLayoutNs
using AlarmCardLayout = AlarmCardLayoutNs::AlarmCardLayout;

// The one-shot animation the card plays, if any.
namespace EquipmentCardChoreographyNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(EquipmentCardChoreography)
enum class EquipmentCardChoreography { none, erupt, deGlow };
Q_ENUM_NS(EquipmentCardChoreography)
} // namespace EquipmentCardChoreographyNs
using EquipmentCardChoreography = EquipmentCardChoreographyNs::EquipmentCardChoreography;

// Another metric of the same equipment, shown in the card's footer.
struct SupportingMetric
{
    Q_GADGET
    QML_VALUE_TYPE(supportingMetric)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString valueText MEMBER valueText)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(bool inAlarm MEMBER inAlarm)

public:
    QString label;
    QString valueText;
    QColor color;
    bool inAlarm = false;

    // From a gadget value or a map with the same keys (what QML hands over);
    // missing keys keep their defaults.
    [[nodiscard]] static SupportingMetric fromVariant(const QVariant &value);
    [[nodiscard]] QVariantMap toMap() const;

    friend bool operator==(const SupportingMetric &, const SupportingMetric &) = default;
};

// The texts the card speaks and shows.
struct EquipmentCardTexts
{
    QString equipment;
    QString valueText;
    QString limitText;
    QString sinceText;
    BreachDirection direction = BreachDirection::above;
    QList<SupportingMetric> supporting;
    AlarmLifecycle lifecycle = AlarmLifecycle::unacked;
    std::optional<QString> ackLine;
    QString badge;
    std::optional<QString> metric;
};

struct EquipmentCardWords
{
    // Non-empty and not "—".
    [[nodiscard]] static bool present(const QString &text);
    // "ALARM" -> "Alarm"; empty stays empty.
    [[nodiscard]] static QString spoken(const QString &badge);
    // The one sentence the card's content speaks.
    [[nodiscard]] static QString semanticLabel(const EquipmentCardTexts &texts);
    // The same with the metric name after the equipment (split body).
    [[nodiscard]] static QString semanticLabelWithMetric(const EquipmentCardTexts &texts);
    // The stacked breach line: "▲ " / "▼ " (or empty), then the rest.
    [[nodiscard]] static QString breachArrowPiece(const EquipmentCardTexts &texts);
    [[nodiscard]] static QString breachRestPiece(const EquipmentCardTexts &texts);
    // The split breach line: "▲ " / "▼ " (empty for at), then "above limit ",
    // "below limit " or "at limit"; the limit text follows unless at.
    [[nodiscard]] static QString splitArrowPiece(BreachDirection direction);
    [[nodiscard]] static QString splitWordPiece(BreachDirection direction);
};

// What the chrome draws at one moment of a choreography.
struct EquipmentCardChromeFrame
{
    double borderRamp = 1; // share of the border's alpha
    double bloom = 1;      // share of glow and fill
    double reveal = 1;     // content opacity
    double ack = 0;        // 0 unacknowledged .. 1 acknowledged
};

// `t` is the running controller's value (0..1); without one, 0 for erupt and
// 1 otherwise.
[[nodiscard]] EquipmentCardChromeFrame equipmentCardChromeFrame(EquipmentCardChoreography kind,
                                                                std::optional<double> t, bool acked);

// The card's background: the surface, or the emphasis fill (dimmed to 70 %
// of its alpha when acknowledged) composited over it.
[[nodiscard]] QColor equipmentCardBackground(const QColor &surface, const std::optional<QColor> &fill,
                                             EquipmentCardChoreography kind, const EquipmentCardChromeFrame &frame,
                                             bool acked);

// The glow layer's opacity: the breath (when breathing) times 1 − ack during
// de-glow, else times bloom.
[[nodiscard]] double equipmentCardGlowOpacity(EquipmentCardChoreography kind, const EquipmentCardChromeFrame &frame,
                                              bool breathing, double breathOpacity);

inline constexpr double kEquipmentBreathLowOpacity = 0.7;
// 0.7 .. 1.0 along an ease-in-out curve of the breath's phase (0..1 up,
// 1..2 back down).
[[nodiscard]] double equipmentCardBreathOpacity(double phase);

// The stacked body sets its art beside the text from this width on.
inline constexpr double kEquipmentCardWideWidth = 480;
[[nodiscard]] inline bool equipmentCardStackedWide(double width) { return width >= kEquipmentCardWideWidth; }

// What the split body measures to place the evidence beside the breach.
struct SplitBreachMeasures
{
    double value = 0;  // the value in the 48 px figure style
    double breach = 0; // the breach line's three pieces, 0 without a limit
    [[nodiscard]] double need() const { return value + 16 + 12 + breach + 1; }
};

[[nodiscard]] SplitBreachMeasures measureSplitBreach(const TextEnvironment &environment,
                                                     const FernloTypography &type, const EquipmentCardTexts &texts);

// The evidence column's width beside the breach for a body `width` wide;
// 0 for wide without evidence; none for the narrow arrangement.
[[nodiscard]] std::optional<double> splitWideEvidenceWidth(double width, double need, qsizetype trendCount);

} // namespace korvo::ds
