#pragma once
// What the history sheet shows, as one value for QML: its title, the
// loading, empty or failure sentence with its element name, and the runs.

#include "features/site_ops/state/commandhistorystate.h"
#include "features/site_ops/ui/siteopstypes.h"
#include "ui/viewmodel/screenstatus.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

struct HistoryRunView {
    Q_GADGET
    QML_VALUE_TYPE(historyRunView)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(int tone MEMBER tone CONSTANT)
    Q_PROPERTY(bool hasSteps MEMBER hasSteps CONSTANT)
    Q_PROPERTY(QString spokenShow MEMBER spokenShow CONSTANT)
    Q_PROPERTY(QString spokenHide MEMBER spokenHide CONSTANT)
    Q_PROPERTY(QList<korvo::CommandStepRowItem> steps MEMBER steps CONSTANT)
    Q_PROPERTY(QString unreadableSteps MEMBER unreadableSteps CONSTANT)
public:
    QString id;
    QString key; // "command-history-run-" + id
    QString title;
    QString subtitle;
    int tone = CommandTone::Neutral;
    bool hasSteps = false;
    QString spokenShow; // collapsed
    QString spokenHide; // expanded
    QList<CommandStepRowItem> steps;
    QString unreadableSteps; // "1 step couldn't be read."; empty when all were read

    bool operator==(const HistoryRunView &) const = default;
};

class CommandHistoryView {
    Q_GADGET
    QML_VALUE_TYPE(commandHistoryView)
    Q_PROPERTY(QString title MEMBER title)
    // The loading, empty or failure sentence; empty while runs are listed.
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(QString messageKey MEMBER messageKey)
    Q_PROPERTY(QList<korvo::HistoryRunView> runs MEMBER runs)
    // "2 runs couldn't be read."; empty when every entry was read.
    Q_PROPERTY(QString unreadable MEMBER unreadable)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)

public:
    QString title;
    QString message;
    QString messageKey = QStringLiteral("command-history-loading");
    QList<HistoryRunView> runs;
    QString unreadable;

    [[nodiscard]] static QString closeLabel();
    // For the command called `label`, in `status` (whose failure text is the failure sentence).
    [[nodiscard]] static CommandHistoryView of(const CommandHistoryState &state, const ScreenStatus &status,
                                               const QString &label);
    friend bool operator==(const CommandHistoryView &, const CommandHistoryView &) = default;
};

} // namespace korvo
