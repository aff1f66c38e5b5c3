#include "routing/dashboardlocation.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

QString drillLocation(const QString &uid, std::optional<int> panelId)
{
    QString segment = QString::fromLatin1(QUrl::toPercentEncoding(uid));
    // A dot segment would be read as a path step, not as a name.
    if (segment == u"."_s || segment == u".."_s)
        segment.replace(u'.', u"%2E"_s);
    QString location = u"/dashboards/d/"_s + segment;
    if (panelId)
        location += u"?focusPanel="_s + QString::number(*panelId);
    return location;
}

} // namespace korvo
