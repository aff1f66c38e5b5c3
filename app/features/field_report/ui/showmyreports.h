#pragma once
// Opening the user's report list over the window of `context` (an item of
// the calling view): a dialog of at most 560 x 640 on medium and large
// windows, a bottom sheet with a dismiss handle on compact ones.

#include "korvomodalroute.h"

#include <QCoroTask>
#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// Completes when the list is closed (at once when it could not be shown).
QCoro::Task<> showMyReports(QQuickItem *context);

namespace fieldreportui {

// For QML callers: MyReports.show(item).
class MyReports : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // The route of the list; already finished when nothing could be shown.
    Q_INVOKABLE korvo::modal::KorvoModalRoute *show(QQuickItem *context);
};

} // namespace fieldreportui

} // namespace korvo
