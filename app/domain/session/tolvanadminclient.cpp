#include "domain/session/tolvanadminclient.h"

#include "core/network/clients/httpclientproviders.h"
#include "core/url/urlencoding.h"

using namespace Qt::StringLiterals;

namespace korvo {

TolvanAdminClient::TolvanAdminClient(std::shared_ptr<HttpClient> http) : m_http(std::move(http)) {}

QString TolvanAdminClient::betaAccessPath(const QString &sub)
{
    return u"/admin/users/"_s + QString::fromLatin1(url::encodePathSegment(sub)) + u"/beta-access"_s;
}

const Provider<std::shared_ptr<TolvanAdminClient>> tolvanAdminClientProvider(
    u"tolvanAdminClientProvider"_s,
    [](Ref &ref) { return std::make_shared<TolvanAdminClient>(ref.watch(tolvanHttpProvider)); });

} // namespace korvo
