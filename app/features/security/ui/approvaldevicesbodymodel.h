#pragma once
// The "Devices that can approve" card: the approval devices (each removable
// after a confirmation), then the removed devices (each can be allowed
// again). One action runs at a time; its row shows a spinner meanwhile and
// no row takes a tap. Failures show in a snack bar.

#include "features/security/ui/securitycardmodel.h"

#include <optional>

namespace korvo {

class ApprovalDevicesBodyModel : public korvo::SecurityCardModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString busyDeviceId READ busyDeviceId NOTIFY busyChanged)

public:
    explicit ApprovalDevicesBodyModel(QObject *parent = nullptr);

    [[nodiscard]] QString busyDeviceId() const { return m_busyDeviceId.value_or(QString()); }

Q_SIGNALS:
    void busyChanged();

protected:
    QList<SecurityRow> rowsFor(const SecurityOverview &overview) override;

private:
    QCoro::Task<> allow(RemovedApprovalDevice device, QPointer<QQuickItem> context);
    QCoro::Task<> remove(ApprovalDeviceSummary device, QPointer<QQuickItem> context);
    // `_run`: marks the device busy, awaits the action, reports a failure.
    QCoro::Task<> run(QString deviceId, std::function<QCoro::Task<>()> action, QString failureText,
                      QPointer<QQuickItem> context);
    void setBusyDevice(std::optional<QString> deviceId);

    std::optional<QString> m_busyDeviceId;
};

} // namespace korvo
