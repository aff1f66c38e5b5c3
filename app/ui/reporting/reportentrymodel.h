#pragma once
// What a report entry point needs in QML: whether reporting is switched off
// (live) and the action that opens the report.

#include "ui/viewmodel/viewmodel.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class ReportEntryModel : public korvo::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool suppressed READ suppressed NOTIFY suppressedChanged)

public:
    explicit ReportEntryModel(QObject *parent = nullptr);

    // True until the container says otherwise: an entry point shows nothing
    // it cannot open.
    [[nodiscard]] bool suppressed() const { return m_suppressed; }
    // Opens the report over the window of `context`, pointing at the panel
    // `suspectPanelId` (-1: none). The entry is read now, so a switch made
    // since the last change notice counts.
    Q_INVOKABLE void open(QQuickItem *context, qint64 suspectPanelId = -1);

Q_SIGNALS:
    void suppressedChanged();

protected:
    void attached() override;

private:
    void setSuppressed(bool on);

    bool m_suppressed = true;
};

} // namespace korvo
