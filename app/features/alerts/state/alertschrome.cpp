/*
 * Composes the short English texts shown around the alert list. The functions keep no state and
 * need no call order: most return a fixed string, the others vary with a count, a flag or an
 * optional alert.
 */
#include "features/alerts/state/alertschrome.h"

#include "design_system/formats/korvoformats.h"

using namespace Qt::StringLiterals;

namespace korvo::alertschrome {

QString newCriticalText(int count)
{
    // Exactly 1 takes the singular, so 0 gives "0 new criticals".
    return count == 1 ? u"1 new critical"_s : QString::number(count) + u" new criticals"_s;
}

QString newCriticalLabel(int count)
{
    return QString::number(count) + u" new critical "_s + (count == 1 ? u"alert"_s : u"alerts"_s)
           + u" — show at top"_s;
}

QString arrivalText(const std::optional<Alert> &alert, const QTimeZone &zone)
{
    // Without an alert there is no name or start to show, and returning here keeps the
    // dereferences below valid.
    if (!alert)
        return u"Opened from alert"_s;
    return u"Opened from alert · "_s + alert->alertname + u" · "_s
           + ds::KorvoFormats::clockTime(alert->startsAt, zone);
}

QString zoneTitle() { return u"NOW"_s; }

QString zoneCaption(bool focusAbove)
{
    return focusAbove ? u"Everything else standing"_s : u"Everything standing"_s;
}

QString nothingElse() { return u"Nothing else is standing."_s; }

QString onCallUnknown()
{
    return u"The on-call service can't be reached right now, so who acknowledged each alert is as last known."_s;
}

QString breachExplainer() { return u"Readings outside limits with no alert rule configured."_s; }

QString filteredEmpty() { return u"No alerts match the selected filters"_s; }

QString dismiss() { return u"Dismiss"_s; }

} // namespace korvo::alertschrome
