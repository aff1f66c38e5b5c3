import QtQuick
import Korvo.Notify

// "Text message" at one site: the user's numbers used for alarms, or not;
// leads into adding or confirming a number when there is none to use.
SiteSwitchRowBody {
    id: row
    required property string siteSlug
    required property string siteName

    rowName: "notify-text-row"
    model: SiteTextSwitchRowModel {
        view: row
        siteSlug: row.siteSlug
        siteName: row.siteName
    }
}
