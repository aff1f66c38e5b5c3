// Gallery pages of the alert cards in both variants: every severity and
// lifecycle, shelved, muted and acknowledged cards, with and without a
// value, row cards at wide and narrow widths and focus cards in each width
// class.
#include "galleryareas.h"
#include "galleryregistry.h"

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

// A column of cards filling the picture's width less a margin.
QString alertGalleryPage(const QString &cards)
{
    // The root Item sets no size of its own, so the width comes from whatever shows the page: at
    // 800 the cards get 752, with 24 free on each side. Text put in for %1 is not scanned again,
    // so a percent sign in a card's text survives.
    return uR"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    Column {
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16
%1
    }
}
)"_s.arg(cards);
}

// The series first passes the limit of 85 at index 8 (83, then 86.5), so breachIndex must move if
// the samples change. The last sample, 92.4, matches the value text of the cards that use it. No
// semicolon ends the string, so a line break has to follow it.
const QString kAlertGalleryTrend =
    u"trend: [71, 72, 72.5, 74, 73.8, 76, 79, 83, 86.5, 88, 90.2, 92.4]; limitValue: 85; breachIndex: 8"_s;

// Properties inside the text need a semicolon or a line break between them, or the QML does not
// parse.
QString alertGalleryCard(const QString &props) { return u"        AlertCard { width: parent.width; %1 }\n"_s.arg(props); }

QString alertGalleryRowStates()
{
    const QStringList severities{u"critical"_s, u"warning"_s, u"info"_s};
    const QStringList lifecycles{u"firing"_s, u"acknowledged"_s, u"resolved"_s};
    QString cards;
    for (const QString &s : severities) {
        for (const QString &l : lifecycles) {
            // The words serve as enumerator names and as readable text, so they must be spelled as
            // in the QML enums: critical and firing also give the name "critical alert, firing".
            // One call fills every use of the three markers. Three severities by three lifecycles
            // make nine cards, and the three critical ones have lead set.
            cards += alertGalleryCard(
                uR"(severity: AlertSeverity.AlertSeverity.%1; lifecycle: AlertLifecycle.AlertLifecycle.%2
            name: "%1 alert, %2"; summary: "Pump P-101 discharge pressure"; timeText: "9:41 AM · 12 min"
            lead: %3; ackText: "Acknowledged by Mara Lind · 9:45 AM"
            onAcknowledge: {} onShelve: {} onMute: {})"_s.arg(s, l, s == u"critical"_s ? u"true"_s : u"false"_s));
        }
    }
    return cards;
}

QString alertGalleryRowVariety()
{
    QString cards;
    cards += alertGalleryCard(uR"(severity: AlertSeverity.AlertSeverity.critical; lead: true
            name: "Boiler 2 outlet temperature high"; summary: "Outlet temperature above the alarm limit for 12 minutes"
            valueText: "92.4 °C"; limitText: "85 °C"; timeText: "9:41 AM · 12 min"; %1
            onAcknowledge: {} onShelve: {} onMute: {} onOpen: {})"_s.arg(kAlertGalleryTrend));
    // Shelved and muted at once, so the callbacks given are the two that undo this, plus
    // acknowledge.
    cards += alertGalleryCard(uR"(severity: AlertSeverity.AlertSeverity.warning
            name: "Tank T-3 level low"; valueText: "18 %"; limitText: "20 %"
            breachDirection: BreachDirection.BreachDirection.below; timeText: "8:02 AM · 1 h"
            shelvedText: "Shelved until 2:00 PM"; mutedText: "Muted for you"
            onUnshelve: {} onUnmute: {} onAcknowledge: {})"_s);
    // Value and limit texts are equal, hence the direction at. Both shelving callbacks are given
    // to an already shelved card, so the page shows which of the two it offers.
    cards += alertGalleryCard(uR"(severity: AlertSeverity.AlertSeverity.critical
            lifecycle: AlertLifecycle.AlertLifecycle.acknowledged
            name: "Compressor C-1 vibration"; valueText: "7.1 mm/s"; limitText: "7.1 mm/s"
            breachDirection: BreachDirection.BreachDirection.at; timeText: "Yesterday"
            ackText: "Acknowledged by Mara Lind · 9:45 AM"; shelvedText: "Shelved until 2:00 PM"
            onUnshelve: {} onShelve: {} onMute: {})"_s);
    // With no value, an empty summary and an empty time, the row has little more than its name to
    // lay out.
    cards += alertGalleryCard(uR"(severity: AlertSeverity.AlertSeverity.info
            name: "Nightly backup finished late"; summary: ""; timeText: ""
            onOpen: {})"_s);
    return cards;
}

QString alertGalleryFocus()
{
    QString cards;
    cards += alertGalleryCard(uR"(variant: AlertCardVariant.AlertCardVariant.focus
            severity: AlertSeverity.AlertSeverity.critical; lead: true
            name: "Boiler 2 outlet temperature high"
            summary: "Outlet temperature has been above the alarm limit since 9:41 AM."
            valueText: "92.4 °C"; limitText: "85 °C"; breachPhrase: "above alarm limit"
            timeText: "9:41 AM · 12 min"; %1
            windowCaption: "Last 60 min"; crossingCaption: "Crossed 9:41 AM"
            evidenceLabel: "Boiler 2 outlet"; onOpenEvidence: {}
            onAcknowledge: {} onShelve: {} onMute: {})"_s.arg(kAlertGalleryTrend));
    cards += alertGalleryCard(uR"(variant: AlertCardVariant.AlertCardVariant.focus
            severity: AlertSeverity.AlertSeverity.warning
            lifecycle: AlertLifecycle.AlertLifecycle.acknowledged
            name: "Tank T-3 level low"; valueText: "20 %"; limitText: "20 %"
            breachDirection: BreachDirection.BreachDirection.at; timeText: "8:02 AM · 1 h"
            ackText: "Acknowledged by Mara Lind · 8:10 AM"; shelvedText: "Shelved until 2:00 PM"
            mutedText: "Muted for you"; onUnshelve: {} onUnmute: {})"_s);
    // A resolved card with neither value nor callbacks shows the focus body at its barest.
    cards += alertGalleryCard(uR"(variant: AlertCardVariant.AlertCardVariant.focus
            severity: AlertSeverity.AlertSeverity.info; lifecycle: AlertLifecycle.AlertLifecycle.resolved
            name: "Feed pump restarted"; summary: "The pump restarted after a power dip."
            timeText: "7:15 AM · 3 h")"_s);
    return cards;
}

} // namespace

// The pages are built as finished QML text when this runs. The C++ compiler does not look inside,
// so a misspelt property shows up once a page is loaded.
void registerAlertCardGallery()
{
    registerGalleryElement(u"AlertCardStates"_s, alertGalleryPage(alertGalleryRowStates()));
    registerGalleryElement(u"AlertCardRow"_s, alertGalleryPage(alertGalleryRowVariety()));
    registerGalleryElement(u"AlertCardFocus"_s, alertGalleryPage(alertGalleryFocus()));
}

} // namespace korvo::ds
