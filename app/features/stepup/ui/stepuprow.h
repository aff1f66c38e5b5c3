#pragma once
// One row of a step-up view's card: the sheet's ways of verifying and the
// approval screen's read-only request rows.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

struct StepUpRow {
    Q_GADGET
    QML_VALUE_TYPE(stepUpRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(bool indented MEMBER indented CONSTANT)
    Q_PROPERTY(int rung MEMBER rung CONSTANT)

public:
    QString title;
    QString subtitle;
    QString value;
    bool indented = false;
    // The StepUpRung a sheet row runs (as int); -1 for read-only rows.
    int rung = -1;

    bool operator==(const StepUpRow &) const = default;
};

} // namespace korvo
