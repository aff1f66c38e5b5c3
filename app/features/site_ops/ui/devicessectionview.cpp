/*
 * Builds the value types of the section and of the device sheet from device rows.
 * DevicesSectionView::of splits the list into its first row and the others and takes the footer
 * from devicesFooter, while DeviceSheetView::of describes a single device. Optional fields turn
 * into an empty string, a fallback text or a left-out line.
 */
#include "features/site_ops/ui/devicessectionview.h"

using namespace Qt::StringLiterals;

namespace korvo {

DeviceRowItem DeviceRowItem::of(const DeviceRow &row, bool busy)
{
    DeviceRowItem item;
    item.deviceId = row.deviceId;
    item.thisDevice = row.thisDevice;
    item.label = row.label;
    item.subtitle = row.subtitle;
    item.value = row.pushValue.value_or(QString());
    item.attention = row.attention;
    item.semanticLabel = row.semanticLabel;
    item.icon = int(platformIconCodePoint(row.platform));
    item.busy = busy;
    return item;
}

DevicesSectionView DevicesSectionView::of(const DevicesSectionState &state, const std::optional<QString> &removing)
{
    DevicesSectionView view;
    // Without rows the default view goes out: rowsKnown is false and there is no footer.
    if (!state.rows || state.rows->isEmpty())
        return view;
    view.rowsKnown = true;
    // Relies on the state listing this device first. It is never marked busy, as the sheet's flow
    // does not remove it.
    view.thisDevice = DeviceRowItem::of(state.rows->constFirst(), false);
    for (qsizetype i = 1; i < state.rows->size(); ++i) {
        const DeviceRow &row = state.rows->at(i);
        view.others.append(DeviceRowItem::of(row, removing && *removing == row.deviceId));
    }
    const DevicesFooter footer = devicesFooter(state);
    view.footer = footer.kind;
    view.footerDivider = footer.divider;
    view.errorSubtitle = footer.errorSubtitle;
    return view;
}

DeviceSheetView DeviceSheetView::of(const DeviceRow &row, const QDateTime &now)
{
    DeviceSheetView view;
    view.thisDevice = row.thisDevice;
    view.icon = int(platformIconCodePoint(row.platform));
    view.title = row.label;
    // Without an OS version the platform's label stands in, and the "System" line below is left
    // out.
    view.subtitle = row.osVersion ? *row.osVersion : platformLabel(row.platform);
    view.semanticLabel = row.semanticLabel;
    view.pushValue = row.pushValue.value_or(QString());
    view.attention = row.attention;
    view.explanation = deviceAlertsExplanation(row).value_or(QString());
    view.details.append({u"App"_s, deviceAppText(row)});
    if (row.osVersion)
        view.details.append({u"System"_s, *row.osVersion});
    // Only other devices get an age; a dash stands for an unknown time.
    if (!row.thisDevice)
        view.details.append({u"Last seen"_s, row.updatedAt ? lastSeenLabel(*row.updatedAt, now) : u"—"_s});
    view.details.append({u"Device ID"_s, deviceIdShort(row.deviceId)});
    return view;
}

} // namespace korvo
