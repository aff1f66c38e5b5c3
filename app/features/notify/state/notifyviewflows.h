#pragma once
// The flows the contact-methods view and the site switch rows start from a
// tap, on top of SiteNotifyFlows: opening a method and acting on the
// choice, renaming, timing, removing, and switching push and text messages
// at a site. Each ends without a message once its view has gone.

#include "data/notify/notifymodels.h"
#include "data/sites/site.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace korvo {

class SiteNotifyFlows;

// The method sheet, then the action chosen in it.
[[nodiscard]] QCoro::Task<> openMethodFlow(QPointer<SiteNotifyFlows> flows, NotifySelf self, NotifyMethod method,
                                           Site site);
[[nodiscard]] QCoro::Task<> renameMethodFlow(QPointer<SiteNotifyFlows> flows, QString slug, NotifyMethod method);
[[nodiscard]] QCoro::Task<> setTimingFlow(QPointer<SiteNotifyFlows> flows, QString slug, NotifyMethod method,
                                          QString siteName);
[[nodiscard]] QCoro::Task<> removeMethodFlow(QPointer<SiteNotifyFlows> flows, QString slug, NotifySelf self,
                                             NotifyMethod method, QString siteName);
[[nodiscard]] QCoro::Task<> toggleStatusUpdatesFlow(QPointer<SiteNotifyFlows> flows, QString slug,
                                                    NotifyMethod method);

// The push row's change: the user's push at the site on or off ("__push").
[[nodiscard]] QCoro::Task<> sitePushChange(QPointer<SiteNotifyFlows> flows, Site site, bool on);
// The text row's changes ("__text").
[[nodiscard]] QCoro::Task<> siteTextTurnOnFlow(QPointer<SiteNotifyFlows> flows, NotifySelf self, Site site);
[[nodiscard]] QCoro::Task<> siteTextTurnOffFlow(QPointer<SiteNotifyFlows> flows, NotifySelf self, Site site);

} // namespace korvo
