import QtQuick
import Korvo.Notify

// "Push to the Fernlo app" at one site: the user's push there on or off.
SiteSwitchRowBody {
    id: row
    required property string siteSlug
    required property string siteName

    rowName: "notify-push-row"
    model: SitePushSwitchRowModel {
        view: row
        siteSlug: row.siteSlug
        siteName: row.siteName
    }
}
