#pragma once
// Writes short traffic entries into the in-app log: "http-request",
// "http-response" and "http-error". Entries name the call and its outcome;
// request headers and bodies never reach the log, secret response headers and
// credential query values are masked, and error bodies are cut short.

#include "core/network/interceptor.h"

#include <memory>

namespace korvo {

class AppLog;

class LeanLogHttpLogger final : public Interceptor {
public:
    // Error bodies longer than this many characters are cut.
    static constexpr qsizetype bodyLimit = 4096;

    explicit LeanLogHttpLogger(std::shared_ptr<AppLog> log);

    QCoro::Task<RequestStep> onRequest(RequestOptions options) override;
    QCoro::Task<ResponseStep> onResponse(HttpResponse response) override;
    QCoro::Task<ErrorStep> onError(HttpFailure failure, HttpClient &client) override;

    // The entries' texts, for the steps above and for tests.
    [[nodiscard]] static QString requestText(const RequestOptions &request);
    [[nodiscard]] static QString responseText(const HttpResponse &response);
    [[nodiscard]] static QString errorText(const HttpFailure &failure);

private:
    void write(const QString &key, bool error, const std::function<QString()> &text) const;

    std::shared_ptr<AppLog> m_log;
};

} // namespace korvo
