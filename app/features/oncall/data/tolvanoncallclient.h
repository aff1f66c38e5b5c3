#pragma once
// The light on-call summary of a site: GET /clients/<site>/oncall, with the
// HTTP client's own retry. A transport failure is mapHttpException's.

#include "core/network/httpclient.h"
#include "features/oncall/data/oncallsnapshot.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace korvo {

class TolvanOnCallClient {
public:
    explicit TolvanOnCallClient(std::shared_ptr<HttpClient> http);

    QCoro::Task<OnCallSnapshot> read(QString siteSlug);

    [[nodiscard]] const std::shared_ptr<HttpClient> &http() const { return m_http; }

private:
    std::shared_ptr<HttpClient> m_http;
};

} // namespace korvo
