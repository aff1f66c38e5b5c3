#pragma once
// What the developer section's card shows: its title and the navigation
// row to the log viewer.

#include "features/admin/state/developersection.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class DeveloperToolsCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString viewLogsLabel READ viewLogsLabel CONSTANT)
    Q_PROPERTY(int viewLogsIcon READ viewLogsIcon CONSTANT)
    Q_PROPERTY(QString viewLogsPath READ viewLogsPath CONSTANT)

public:
    using QObject::QObject;
    [[nodiscard]] static QString title() { return developertexts::cardTitle; }
    [[nodiscard]] static QString viewLogsLabel() { return developertexts::viewLogs; }
    [[nodiscard]] static int viewLogsIcon() { return int(developerLogsIcon); }
    [[nodiscard]] static QString viewLogsPath() { return developerLogsPath(); }
};

} // namespace korvo
