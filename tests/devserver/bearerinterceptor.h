#pragma once
// Signs every request with a fixed bearer token, as the signed-in app does.

#include "core/network/interceptor.h"

#include <QByteArray>
#include <QString>

namespace korvo::test {

class BearerInterceptor final : public Interceptor {
public:
    explicit BearerInterceptor(QByteArray token)
        : Interceptor(RequestPhase), m_token(std::move(token))
    {
    }
    QCoro::Task<RequestStep> onRequest(RequestOptions options) override
    {
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + QString::fromLatin1(m_token));
        co_return RequestStep::next(std::move(options));
    }

private:
    QByteArray m_token;
};

} // namespace korvo::test
