/*
 * Exposes the state layer's plain C++ values to QML as gadget value types. The static of()
 * functions copy a CommandStepRowView, with its nested check lines, into items whose properties
 * are all constant, so a change arrives as a new value and never as an edit in place.
 * CommandStepList carries a whole step list through a single QVariant.
 */
#pragma once
// The state layer's view values as QML value types.

#include "features/site_ops/data/sitecommandmodels.h"
#include "features/site_ops/state/commandsteprows.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// CommandTone for QML: CommandTone.Success.
namespace CommandToneNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(CommandTone)
enum Tone {
    // Each value is taken from the C++ enum, so the int in dotTone and the name used in QML cannot
    // drift apart. A new tone has to be added here as well.
    Primary = CommandTone::Primary,
    Secondary = CommandTone::Secondary,
    Neutral = CommandTone::Neutral,
    Muted = CommandTone::Muted,
    Success = CommandTone::Success,
    Warning = CommandTone::Warning,
    Critical = CommandTone::Critical,
};
Q_ENUM_NS(Tone)
} // namespace CommandToneNs

// One condition line of a step. It is filled by position in CommandStepRowItem::of, so the order
// of the fields is part of its contract.
struct CommandCheckLineItem {
    Q_GADGET
    QML_VALUE_TYPE(commandCheckLine)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString spoken MEMBER spoken CONSTANT)
    Q_PROPERTY(bool checked MEMBER checked CONSTANT)
    Q_PROPERTY(bool ok MEMBER ok CONSTANT)
public:
    QString text;
    QString spoken;
    bool checked = false;
    bool ok = false;

    bool operator==(const CommandCheckLineItem &) const = default;
};

// One step as the sheet draws it. The headings and the unknown-outcome text are static and come
// from commandtexts, so they are the same for every row and take no part in equality.
struct CommandStepRowItem {
    Q_GADGET
    QML_VALUE_TYPE(commandStepRowView)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString statusWord MEMBER statusWord CONSTANT)
    Q_PROPERTY(int dotTone MEMBER dotTone CONSTANT)
    Q_PROPERTY(bool attention MEMBER attention CONSTANT)
    Q_PROPERTY(QString simulatedLine MEMBER simulatedLine CONSTANT)
    Q_PROPERTY(QList<korvo::CommandCheckLineItem> onlyIf MEMBER onlyIf CONSTANT)
    Q_PROPERTY(QList<korvo::CommandCheckLineItem> provenBy MEMBER provenBy CONSTANT)
    Q_PROPERTY(bool writeUnknown MEMBER writeUnknown CONSTANT)
    Q_PROPERTY(QString onlyIfHeading READ onlyIfHeading CONSTANT)
    Q_PROPERTY(QString provenByHeading READ provenByHeading CONSTANT)
    Q_PROPERTY(QString writeUnknownText READ writeUnknownText CONSTANT)
public:
    QString title;
    QString subtitle;
    QString statusWord;
    // Held as an int so QML can compare it with the CommandTone values.
    int dotTone = CommandTone::Neutral;
    bool attention = false;
    QString simulatedLine;
    QList<CommandCheckLineItem> onlyIf;
    QList<CommandCheckLineItem> provenBy;
    bool writeUnknown = false;

    [[nodiscard]] static QString onlyIfHeading() { return commandtexts::onlyIf; }
    [[nodiscard]] static QString provenByHeading() { return commandtexts::provenBy; }
    [[nodiscard]] static QString writeUnknownText() { return commandtexts::writeOutcomeUnknown; }

    [[nodiscard]] static CommandStepRowItem of(const CommandStepRowView &view)
    {
        // Shared by both condition lists; keeps their order, and an empty list stays empty.
        const auto lines = [](const QList<CommandCheckLine> &from) {
            QList<CommandCheckLineItem> out;
            for (const CommandCheckLine &l : from)
                out.append({l.text, l.spoken, l.checked, l.ok});
            return out;
        };
        // Filled by position: the order must match the field declarations above. Swapping two
        // strings, such as title and subtitle, would still compile.
        return {view.title, view.subtitle, view.statusWord, int(view.dotTone), view.attention, view.simulatedLine,
                lines(view.onlyIf), lines(view.provenBy), view.writeUnknown};
    }
    [[nodiscard]] static QList<CommandStepRowItem> of(const QList<CommandStepRowView> &views)
    {
        QList<CommandStepRowItem> out;
        for (const CommandStepRowView &v : views)
            out.append(of(v));
        return out;
    }
    // Compares the nested check lines too, so a change in a single condition makes the rows
    // unequal.
    bool operator==(const CommandStepRowItem &) const = default;
};

// A command's definition steps, handed to the run sheet as one value.
struct CommandStepList {
    Q_GADGET
    QML_VALUE_TYPE(commandStepList)
    Q_PROPERTY(int count READ count CONSTANT)
public:
    // Not a property, so QML can read only the count and pass the value on; C++ code reads the
    // steps themselves.
    QList<CommandStep> steps;

    [[nodiscard]] int count() const { return int(steps.size()); }
    bool operator==(const CommandStepList &) const = default;
};

} // namespace korvo
