#pragma once
// The site data source over a site's HTTP client, which reaches the site's
// dashboard service through the backend's proxy. Queries go out batched
// (QueryBatcher); the batcher is made at the first query and kept.

#include "core/network/httpclient.h"
#include "data/sitedata/source/datasourceprovider.h"

#include <memory>

namespace korvo {

class QueryBatcher;

class GrafanaDataSourceProvider final : public DataSourceProvider {
public:
    explicit GrafanaDataSourceProvider(std::shared_ptr<HttpClient> client);
    ~GrafanaDataSourceProvider() override;
    GrafanaDataSourceProvider(const GrafanaDataSourceProvider &) = delete;
    GrafanaDataSourceProvider &operator=(const GrafanaDataSourceProvider &) = delete;

    // GET "/api/dashboards/uid/<uid>", the uid as one path segment.
    [[nodiscard]] Future<Dashboard> getDashboard(const QString &uid) override;
    [[nodiscard]] Future<Dashboard> getDashboardOnce(const QString &uid) override;
    [[nodiscard]] Future<QueryResult> query(const DataSourceRef &datasource, const TemplateValues &values,
                                            const QList<Target> &targets, const TimeRange &window,
                                            const QList<TemplateVariable> &variables,
                                            std::optional<QueryCancel> cancel = std::nullopt) override;

    [[nodiscard]] const std::shared_ptr<HttpClient> &client() const { return m_client; }

private:
    std::shared_ptr<HttpClient> m_client;
    std::shared_ptr<QueryBatcher> m_batcher;
};

// The JSON text of one query request: the window in epoch milliseconds and
// one query per target, its SQL with the variables filled in.
[[nodiscard]] QByteArray queryRequestBody(const DataSourceRef &datasource, const TemplateValues &values,
                                          const QList<Target> &targets, const TimeRange &window,
                                          const QList<TemplateVariable> &variables);

} // namespace korvo
