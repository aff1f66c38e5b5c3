#include "features/alerts/ui/alertschromemodel.h"

#include "features/alerts/state/alertschrome.h"

namespace korvo {

QString AlertsChrome::zoneTitle() { return alertschrome::zoneTitle(); }
QString AlertsChrome::nothingElse() { return alertschrome::nothingElse(); }
QString AlertsChrome::onCallUnknown() { return alertschrome::onCallUnknown(); }
QString AlertsChrome::breachExplainer() { return alertschrome::breachExplainer(); }
QString AlertsChrome::filteredEmpty() { return alertschrome::filteredEmpty(); }
QString AlertsChrome::dismiss() { return alertschrome::dismiss(); }
QString AlertsChrome::newCriticalText(int count) { return alertschrome::newCriticalText(count); }
QString AlertsChrome::newCriticalLabel(int count) { return alertschrome::newCriticalLabel(count); }
QString AlertsChrome::zoneCaption(bool focusAbove) { return alertschrome::zoneCaption(focusAbove); }

QString AlertsChrome::arrivalText(const AlertValue &alert) { return alertschrome::arrivalText(alert.alert); }

} // namespace korvo
