/*
 * Adds the view-as step to HTTP requests and watches their failures for the end of the session.
 * Both hooks are asked at the time of each request or failure, so the step itself stores no
 * session. The provider version binds the hooks to actingAsProvider through a Ref and checks that
 * it is still mounted before using it.
 */
#include "features/admin/data/actingasinterceptor.h"

#include "core/network/clients/clientsteps.h"
#include "core/network/errorbody.h"

#include <algorithm>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// A header value with a line break or another control character could end
// the header early or add one of its own.
bool headerSafe(const QString &value)
{
    // The first two tests cover ASCII, such as tab (0x09) and line feed (0x0a); the category also
    // catches the control characters from 0x80 to 0x9f. A space (0x20) passes.
    return std::none_of(value.cbegin(), value.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
    });
}

class ActingAsInterceptor final : public Interceptor {
public:
    ActingAsInterceptor(ActingAsSessionHook session, ActingAsExpiryHook expired)
        : Interceptor(RequestPhase | ErrorPhase)
        , m_session(std::move(session))
        , m_expired(std::move(expired))
    {
    }

    QCoro::Task<RequestStep> onRequest(RequestOptions options) override
    {
        const QVariant flag = options.extra.value(QLatin1String(actingAsExtraKey));
        // Only a bool false marks a request as actor-only. A missing flag, true, or a text such as
        // "false" leaves it open to the view-as header.
        const bool actorOnly = flag.isValid() && flag.typeId() == QMetaType::Bool && !flag.toBool();
        const std::optional<ActingAs> session = m_session ? m_session() : std::nullopt;
        if (session && !actorOnly) {
            // The user name comes from the backend's answer: never sent when
            // it cannot be one header value, and never sent without it (the
            // request would go as the viewing administrator).
            if (!headerSafe(session->username)) {
                const QString why = u"The name of the user viewed has characters a request cannot carry."_s;
                co_return RequestStep::reject(HttpFailure(HttpFailureKind::unknown, options, std::nullopt, why,
                                                          std::make_exception_ptr(FormatError(why.toStdString()))));
            }
            options.headers.set(u"X-Acting-As"_s, session->username);
        } else {
            // Removing the header, rather than just not setting it, also clears a value already
            // present in the options.
            options.headers.remove(u"X-Acting-As"_s);
        }
        co_return RequestStep::next(std::move(options));
    }

    QCoro::Task<ErrorStep> onError(HttpFailure failure, HttpClient &) override
    {
        const auto &response = failure.response();
        // Both the status and the error code must match: a 410 with another code leaves the
        // session alone. The failure is passed on either way, after the hook has run, so the
        // caller still sees it.
        if (response && response->statusCode == 410
            && tolvanErrorCode(response->data) == u"impersonation_expired"_s && m_expired)
            m_expired();
        co_return ErrorStep::next(std::move(failure));
    }

private:
    ActingAsSessionHook m_session;
    ActingAsExpiryHook m_expired;
};

} // namespace

std::shared_ptr<Interceptor> actingAsInterceptor(ActingAsSessionHook session, ActingAsExpiryHook expired)
{
    return std::make_shared<ActingAsInterceptor>(std::move(session), std::move(expired));
}

std::shared_ptr<Interceptor> actingAsInterceptorFor(const Ref &ref)
{
    return actingAsInterceptor(
        [ref]() -> std::optional<ActingAs> {
            // The interceptor may outlive the provider that built it, so the ref is checked before
            // each read. An unmounted ref counts as no session.
            if (!ref.mounted())
                return std::nullopt;
            return ref.read(actingAsProvider);
        },
        [ref] {
            if (ref.mounted())
                ref.read(actingAsProvider.notifier()).expire();
        });
}

Override actingAsStepOverride()
{
    return overrideWith(actingAsStepProvider, [](Ref &ref) { return actingAsInterceptorFor(ref); });
}

} // namespace korvo
