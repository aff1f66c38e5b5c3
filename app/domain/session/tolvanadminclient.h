#pragma once
// The backend's administration endpoints: view-as (/admin/impersonate), the
// user directory, beta access and the phone import. Reads go with the HTTP
// client's retry policy; writes are sent once. HTTP failures arrive mapped
// (AppException); other failures pass through unchanged. Ids taken from data
// are encoded as one path segment.

#include "core/kernel/providers.h"
#include "core/network/httpclient.h"
#include "domain/session/actingas.h"
#include "domain/session/importphonesreport.h"
#include "domain/session/viewasuser.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {


class TolvanAdminClient {
public:
    explicit TolvanAdminClient(std::shared_ptr<HttpClient> http);

    // GET /admin/impersonate: the backend's session, none when inactive.
    QCoro::Task<std::optional<ActingAs>> current();
    // GET /admin/impersonate/recent: newest first; malformed entries skipped.
    QCoro::Task<QList<RecentTarget>> recent();
    // POST /admin/impersonate. An inactive answer fails with FormatError.
    QCoro::Task<ActingAs> start(QString username, std::optional<QString> reason);
    // PATCH /admin/impersonate. An inactive answer fails with FormatError.
    QCoro::Task<ActingAs> setAllowActions(bool allow);
    // DELETE /admin/impersonate; the answer is ignored.
    QCoro::Task<> stop();

    // GET /admin/users.
    QCoro::Task<QList<ViewAsUser>> listUsers();
    // PUT /admin/users/<sub>/beta-access: the access the backend now holds,
    // which may differ from the one asked for. An answer without a boolean
    // "betaAccess" fails with FormatError.
    QCoro::Task<bool> setBetaAccess(QString sub, bool enabled);
    // POST /admin/security/import-phones?dry_run=true|false.
    QCoro::Task<ImportPhonesReport> importPhones(bool dryRun);

    // "/admin/users/<sub>/beta-access", the subject encoded as one segment.
    [[nodiscard]] static QString betaAccessPath(const QString &sub);

    [[nodiscard]] const std::shared_ptr<HttpClient> &http() const { return m_http; }

private:
    // One request; HTTP failures arrive mapped (AppException).
    QCoro::Task<HttpResponse> send(RequestOptions options);

    std::shared_ptr<HttpClient> m_http;
};

// Rebuilt whenever the backend client is.
extern const Provider<std::shared_ptr<TolvanAdminClient>> tolvanAdminClientProvider;

} // namespace korvo
