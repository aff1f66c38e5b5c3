/*
 * Decides whether the settings show the single-site or the multi-site form, and fills one site's
 * row. Both providers watch the same site list and are never true together; with no sites both are
 * false. The row takes its words from siteStatusLine once a read has ended, well or badly.
 */
#include "features/notify/state/notifyreach.h"

#include "data/sites/alertingsites.h"
#include "features/notify/state/notifycopy.h"
#include "features/notify/state/sitenotifytexts.h"
#include "routing/location.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<bool> singleSiteReachVisibleProvider(u"singleSiteReachVisibleProvider"_s, [](Ref &ref) {
    const std::optional<QList<Site>> sites = ref.watch(alertingSitesProvider);
    return sites && sites->size() == 1;
});

const Provider<bool> multiSiteReachVisibleProvider(u"multiSiteReachVisibleProvider"_s, [](Ref &ref) {
    const std::optional<QList<Site>> sites = ref.watch(alertingSitesProvider);
    return sites && sites->size() > 1;
});

QString contactMethodsPath(const std::optional<QString> &slug)
{
    QString path = u"/settings/notifications/contact-methods"_s;
    if (slug)
        path += u"?site="_s + routing::encodeQueryComponent(*slug);
    return path;
}

SiteHubRowFace siteHubRowFace(const Site &site, const AsyncValue<NotifySelf> &state,
                              std::optional<int> receivingDevices)
{
    SiteHubRowFace face;
    face.site = site;
    face.path = contactMethodsPath(site.slug);
    // Only a state with neither value nor error counts as loading, so a refresh that still holds a
    // value keeps its full row.
    if (!state.hasError() && !state.hasValue()) {
        face.loading = true;
        face.semanticLabel = site.name;
        return face;
    }
    // An error wins over a value still held, so the row reports the unknown form and not older
    // data.
    const NotifySelf self = state.hasError() || !state.valueOrNull() ? NotifySelf::unknownForm() : *state.valueOrNull();
    const NotifyReading reading = siteStatusLine(self, receivingDevices);
    face.subtitle = reading.line;
    face.value = reading.valueText;
    face.attention = reading.attention;
    face.semanticLabel = notifytexts::siteRowSemanticLabel(site.name, reading.valueText, reading.line);
    return face;
}

} // namespace korvo
