#pragma once
// The step rows of a run, shared by the run sheet and the history: which
// rows a run has, their labels and status words, and the PLC checks a write
// step lists ("Only if", "Proven by").

#include "features/site_ops/data/sitecommandmodels.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace korvo {

// The colour role a line or dot is drawn in; QML maps it to the theme.
namespace CommandTone {
enum Tone { Primary, Secondary, Neutral, Muted, Success, Warning, Critical };
} // namespace CommandTone

// One row to show: the label, the site's result (none yet), whether it is a
// PLC write and the write's configuration.
struct CommandStepRowSpec {
    QString label;
    std::optional<CommandStepResult> result;
    bool plcStep = false;
    std::optional<PlcWriteConfig> plc;

    bool operator==(const CommandStepRowSpec &) const = default;
};

// Results indexed by position (a later one replaces an earlier); with steps,
// one row per step in ascending position, else one per result.
[[nodiscard]] QList<CommandStepRowSpec> commandStepRows(const QList<CommandStepResult> &results,
                                                        const QList<CommandStep> &steps);
[[nodiscard]] QString commandStepLabel(const QString &label, const std::optional<CommandStep> &step);
// "nothing", "true", "5", "\"AUTO\"", "2.5"; lists and objects as compact JSON.
[[nodiscard]] QString plcValueText(const QJsonValue &value);
[[nodiscard]] std::optional<QString> plcReasonText(const std::optional<QString> &error);
[[nodiscard]] QString plcCheckLine(const PlcCheckRow &row);

// One line of a checks section: a read-back row (with its mark) or an
// expectation of the configuration (a small neutral dot).
struct CommandCheckLine {
    QString text;
    QString spoken;
    bool checked = false; // a read-back row; false for an expectation
    bool ok = false;

    bool operator==(const CommandCheckLine &) const = default;
};

// A step row as the views draw it.
struct CommandStepRowView {
    QString title;
    QString subtitle;
    QString statusWord;
    CommandTone::Tone dotTone = CommandTone::Neutral;
    bool attention = false;
    QString simulatedLine;
    QList<CommandCheckLine> onlyIf;   // empty: no "Only if" section
    QList<CommandCheckLine> provenBy; // empty: no "Proven by" section
    bool writeUnknown = false;        // "Write outcome unknown"

    bool operator==(const CommandStepRowView &) const = default;
};

// `live`: the run may still report steps.
[[nodiscard]] CommandStepRowView commandStepRowView(const CommandStepRowSpec &spec, bool live);
[[nodiscard]] QList<CommandStepRowView> commandStepRowViews(const QList<CommandStepResult> &results,
                                                            const QList<CommandStep> &steps, bool live);

namespace commandtexts {
inline const QString onlyIf = QStringLiteral("Only if");
inline const QString provenBy = QStringLiteral("Proven by");
inline const QString writeOutcomeUnknown = QStringLiteral("Write outcome unknown");
inline const QString simulatedStep = QStringLiteral("Simulated — nothing was written at the site");
} // namespace commandtexts

} // namespace korvo
