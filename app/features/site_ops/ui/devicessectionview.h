/*
 * Carries the devices section to QML as values that are copied, not observed: a change arrives as
 * a whole new view. The static `of` functions fill the views from the section's state, and the
 * defaulted comparisons cover every field, including the nested rows and lines. Fixed texts are
 * static getters, the same for each instance. Enums do not cross over as such: the footer kind is
 * read through three bools and the sheet's actions as ints.
 */
#pragma once
// What the devices section draws, as QML value types: one row per device
// (with the busy mark of a removal), the two cards' faces and the device
// sheet.

#include "features/site_ops/state/devicessection.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

// One device as a card's row draws it. The properties are CONSTANT because an item is replaced and
// not changed in place.
struct DeviceRowItem {
    Q_GADGET
    QML_VALUE_TYPE(deviceRowItem)
    Q_PROPERTY(QString deviceId MEMBER deviceId CONSTANT)
    Q_PROPERTY(bool thisDevice MEMBER thisDevice CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(bool attention MEMBER attention CONSTANT)
    Q_PROPERTY(QString semanticLabel MEMBER semanticLabel CONSTANT)
    Q_PROPERTY(int icon MEMBER icon CONSTANT)
    Q_PROPERTY(bool busy MEMBER busy CONSTANT)
public:
    // The id that DevicesSectionModel::open looks up and that a removal is matched against.
    QString deviceId;
    bool thisDevice = false;
    QString label;
    QString subtitle;
    // The row's push value, empty if it has none.
    QString value;
    bool attention = false;
    QString semanticLabel;
    // Code point of the platform's icon, held as an int for QML; 0 until `of` sets it.
    int icon = 0;
    bool busy = false;

    // `busy` is passed in because a removal under way is known to the model and is not part of
    // DeviceRow.
    [[nodiscard]] static DeviceRowItem of(const DeviceRow &row, bool busy);
    // The defaulted comparison of DevicesSectionView depends on this one; without it that operator
    // would be deleted.
    bool operator==(const DeviceRowItem &) const = default;
};

// One value for both cards of the section. As built by default it means that nothing is known yet.
class DevicesSectionView {
    Q_GADGET
    QML_VALUE_TYPE(devicesSectionView)
    Q_PROPERTY(bool rowsKnown MEMBER rowsKnown)
    Q_PROPERTY(korvo::DeviceRowItem thisDevice MEMBER thisDevice)
    Q_PROPERTY(QList<korvo::DeviceRowItem> others MEMBER others)
    // What stands below the other devices' rows.
    Q_PROPERTY(bool footerLoading READ footerLoading)
    Q_PROPERTY(bool footerFailed READ footerFailed)
    Q_PROPERTY(bool footerNoOthers READ footerNoOthers)
    Q_PROPERTY(bool footerDivider MEMBER footerDivider)
    Q_PROPERTY(QString errorSubtitle MEMBER errorSubtitle)
    Q_PROPERTY(QString checkingText READ checkingText CONSTANT)
    Q_PROPERTY(QString loadingText READ loadingText CONSTANT)
    Q_PROPERTY(QString noOthersText READ noOthersText CONSTANT)
    Q_PROPERTY(QString errorTitle READ errorTitle CONSTANT)
    Q_PROPERTY(QString unknownText READ unknownText CONSTANT)
    Q_PROPERTY(QString pillText READ pillText CONSTANT)
    Q_PROPERTY(QString thisDeviceHeader READ thisDeviceHeader CONSTANT)
    Q_PROPERTY(QString yourDevicesHeader READ yourDevicesHeader CONSTANT)
    Q_PROPERTY(QString yourDevicesCaption READ yourDevicesCaption CONSTANT)

public:
    bool rowsKnown = false; // this device's id is known
    // Meaningful only with rowsKnown; until then it keeps its defaults, with an empty id.
    DeviceRowItem thisDevice;
    // The rows after the first, in the state's order.
    QList<DeviceRowItem> others;
    // Not a property itself; QML reads it through the three getters below.
    DevicesFooterKind footer = DevicesFooterKind::none;
    bool footerDivider = false;
    QString errorSubtitle;

    // `removing` is the id of the device being removed, if any. With rows a, b, c and `removing`
    // b, thisDevice is a, and others holds b as busy and c as idle. An id that matches none of the
    // others marks nothing.
    [[nodiscard]] static DevicesSectionView of(const DevicesSectionState &state, const std::optional<QString> &removing);
    // This and the next two compare the same field with different kinds, so at most one is true,
    // and none is for DevicesFooterKind::none.
    [[nodiscard]] bool footerLoading() const { return footer == DevicesFooterKind::loading; }
    [[nodiscard]] bool footerFailed() const { return footer == DevicesFooterKind::failed; }
    [[nodiscard]] bool footerNoOthers() const { return footer == DevicesFooterKind::noOthers; }
    // These texts do not depend on the view's content, so they can be read while rowsKnown is
    // still false.
    [[nodiscard]] static QString checkingText() { return QString(devicetexts::checkingThisDevice); }
    [[nodiscard]] static QString loadingText() { return QString(devicetexts::loadingDevices); }
    [[nodiscard]] static QString noOthersText() { return QString(devicetexts::noOtherDevices); }
    [[nodiscard]] static QString errorTitle() { return QString(devicetexts::couldNotLoad); }
    [[nodiscard]] static QString unknownText() { return QString(devicetexts::unknownValue); }
    [[nodiscard]] static QString pillText() { return QString(devicetexts::thisDevicePill); }
    [[nodiscard]] static QString thisDeviceHeader() { return QString(devicetexts::thisDeviceHeader); }
    [[nodiscard]] static QString yourDevicesHeader() { return QString(devicetexts::yourDevicesHeader); }
    [[nodiscard]] static QString yourDevicesCaption() { return QString(devicetexts::yourDevicesCaption); }
    bool operator==(const DevicesSectionView &) const = default;
};

// The words a device row shows by itself, for QML.
class DeviceTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString thisDevice READ thisDevice CONSTANT)
public:
    using QObject::QObject;
    // The same constant as pillText of both views, so the pill reads alike wherever it is drawn.
    // The singleton lets a row get it without a view at hand.
    [[nodiscard]] static QString thisDevice() { return devicetexts::thisDevicePill; }
};

// One read-only line of the sheet's "Details" card.
struct DeviceDetailLine {
    Q_GADGET
    QML_VALUE_TYPE(deviceDetailLine)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
public:
    // Both strings are ready to draw; DeviceSheetView::of has already formatted ages and shortened
    // the id.
    QString title;
    QString value;
    // Needed by the comparison of DeviceSheetView, which compares its details line by line.
    bool operator==(const DeviceDetailLine &) const = default;
};

// A snapshot of one device for its sheet. The "Last seen" age becomes text when the value is
// built, so it does not move on while the sheet is open with that value.
class DeviceSheetView {
    Q_GADGET
    QML_VALUE_TYPE(deviceSheetView)
    Q_PROPERTY(bool thisDevice MEMBER thisDevice)
    Q_PROPERTY(int icon MEMBER icon)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString semanticLabel MEMBER semanticLabel)
    Q_PROPERTY(QString pushValue MEMBER pushValue)
    Q_PROPERTY(bool attention MEMBER attention)
    Q_PROPERTY(QString explanation MEMBER explanation)
    Q_PROPERTY(QList<korvo::DeviceDetailLine> details MEMBER details)
    Q_PROPERTY(QString pillText READ pillText CONSTANT)
    Q_PROPERTY(QString pillSpoken READ pillSpoken CONSTANT)
    Q_PROPERTY(QString alertsHeader READ alertsHeader CONSTANT)
    Q_PROPERTY(QString pushAlertsTitle READ pushAlertsTitle CONSTANT)
    Q_PROPERTY(QString detailsHeader READ detailsHeader CONSTANT)
    Q_PROPERTY(QString manageHeader READ manageHeader CONSTANT)
    Q_PROPERTY(QString removeTitle READ removeTitle CONSTANT)
    Q_PROPERTY(QString notificationsTitle READ notificationsTitle CONSTANT)
    Q_PROPERTY(QString stopAlertsHint READ stopAlertsHint CONSTANT)
    // What the sheet closes with, as DeviceSheetAction's values.
    Q_PROPERTY(int removeAction READ removeAction CONSTANT)
    Q_PROPERTY(int notificationsAction READ notificationsAction CONSTANT)

public:
    [[nodiscard]] static QString pillText() { return QString(devicetexts::thisDevicePill); }
    [[nodiscard]] static QString pillSpoken() { return QString(devicetexts::pillSpoken); }
    [[nodiscard]] static QString alertsHeader() { return QString(devicetexts::alertsHeader); }
    [[nodiscard]] static QString pushAlertsTitle() { return QString(devicetexts::pushAlerts); }
    [[nodiscard]] static QString detailsHeader() { return QString(devicetexts::detailsHeader); }
    [[nodiscard]] static QString manageHeader() { return QString(devicetexts::manageHeader); }
    [[nodiscard]] static QString removeTitle() { return QString(devicetexts::removeDevice); }
    [[nodiscard]] static QString notificationsTitle() { return QString(devicetexts::notificationSettings); }
    [[nodiscard]] static QString stopAlertsHint() { return QString(devicetexts::stopAlertsHint); }
    // Cast from the enum and not written as a number, so this and the next getter follow if the
    // enum's values change.
    [[nodiscard]] static int removeAction() { return int(DeviceSheetAction::remove); }
    [[nodiscard]] static int notificationsAction() { return int(DeviceSheetAction::openNotifications); }

    // Decides whether the details leave out "Last seen"; DevicesSectionModel::sheetFlow checks the
    // row's own flag before a removal.
    bool thisDevice = false;
    int icon = 0;
    QString title;
    // The OS version, or the platform's label if that is not known.
    QString subtitle;
    QString semanticLabel;
    // Empty if the row has no push value.
    QString pushValue;
    bool attention = false;
    QString explanation; // empty: none
    // Two to four lines in a fixed order: App, System, Last seen, Device ID. This device without a
    // known OS version has two; another device with one has all four.
    QList<DeviceDetailLine> details;

    // Ages read at `now`.
    [[nodiscard]] static DeviceSheetView of(const DeviceRow &row, const QDateTime &now);
    bool operator==(const DeviceSheetView &) const = default;
};

} // namespace korvo
