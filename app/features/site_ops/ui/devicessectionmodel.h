#pragma once
// The devices settings section's cards: this device's row, the account's
// other devices with what stands below them, and the flows of a row (its
// sheet, the way to the notification settings, a confirmed removal with its
// busy row and snack bar). The "Your devices" card asks for the list again
// each time it is shown.

#include "features/site_ops/state/devicessection.h"
#include "features/site_ops/ui/devicessectionview.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

class DevicesSectionModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::DevicesSectionView state READ state NOTIFY changed)
    // Set by the "Your devices" card: the list is read again once shown.
    Q_PROPERTY(bool reloadWhenShown READ reloadWhenShown WRITE setReloadWhenShown NOTIFY reloadWhenShownChanged)
    // The title the notification settings offer as the way back.
    Q_PROPERTY(QString backToTitle READ backToTitle CONSTANT)
    Q_PROPERTY(QString notificationsPath READ notificationsPath CONSTANT)

public:
    explicit DevicesSectionModel(QObject *parent = nullptr);

    [[nodiscard]] DevicesSectionView state() const { return m_view; }
    [[nodiscard]] bool reloadWhenShown() const { return m_reloadWhenShown; }
    void setReloadWhenShown(bool reload);
    [[nodiscard]] static QString backToTitle() { return QString(devicetexts::sectionTitle); }
    [[nodiscard]] static QString notificationsPath() { return QStringLiteral("/settings/notifications"); }
    [[nodiscard]] const std::optional<QString> &removingId() const { return m_removing; }

    // A tap on a row: its sheet and what follows. A busy row does nothing.
    Q_INVOKABLE void open(const QString &deviceId, QQuickItem *context);
    // The error row's tap.
    Q_INVOKABLE void reload();

    // The flows themselves, for tests that await them.
    QCoro::Task<> sheetFlow(DeviceRow row, QPointer<QQuickItem> context);
    QCoro::Task<> removeFlow(DeviceRow row, QPointer<QQuickItem> context);

Q_SIGNALS:
    void reloadWhenShownChanged();
    // The sheet closed with "Notification settings": the card's view pushes
    // notificationsPath with backToTitle.
    void notificationsRequested();

protected:
    void screenAttached() override;

private:
    [[nodiscard]] std::optional<DeviceRow> row(const QString &deviceId) const;
    void setRemoving(std::optional<QString> id);

    DevicesSectionState m_state;
    DevicesSectionView m_view;
    std::optional<QString> m_removing;
    bool m_reloadWhenShown = false;
};

} // namespace korvo
