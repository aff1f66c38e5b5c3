#pragma once
// Collects the queries of one event-loop turn and sends them on the next
// turn as POST "/ds/batch" requests of at most 200 queries each, settling
// every caller once: with its result, its own failure, its cancellation or
// the failure of its whole request. Private to the site data source.

#include "core/kernel/future.h"
#include "core/network/httpclient.h"
#include "data/sitedata/source/datasourceprovider.h"
#include "data/timewindow/querycancel.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>

namespace korvo {

class QueryBatcher : public std::enable_shared_from_this<QueryBatcher> {
public:
    static constexpr qsizetype maxChunkSize = 200;
    static constexpr qint64 receiveTimeoutMs = 65'000;

    explicit QueryBatcher(std::shared_ptr<HttpClient> client);

    // `body` is the JSON text of one query request.
    [[nodiscard]] Future<QueryResult> enqueue(QByteArray body, std::optional<QueryCancel> cancel);

    struct Entry {
        QByteArray body;
        std::optional<QueryCancel> cancel;
        Promise<QueryResult> result;
    };

private:
    void flush();

    std::shared_ptr<HttpClient> m_client;
    QList<Entry> m_pending;
    bool m_scheduled = false;
};

} // namespace korvo
