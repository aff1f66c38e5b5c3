#include "core/log/secretscrubber.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

const QString jwt = u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjMifQ.c2lnbmF0dXJl-_x"_s;

TEST(ScrubSecrets, MasksCredentials)
{
    const QList<std::pair<QString, QString>> table = {
        {u"Authorization: Bearer abc.def"_s, u"Authorization: [redacted]"_s},
        {u"authorization=Basic dXNlcjpwYXNz\nnext line"_s, u"authorization=[redacted]\nnext line"_s},
        {u"Cookie: sid=s3cr3t; theme=dark"_s, u"Cookie: [redacted]"_s},
        {u"Set-Cookie: sid=s3cr3t; HttpOnly"_s, u"Set-Cookie: [redacted]"_s},
        {u"{\"authorization\": \"Bearer abc\", \"x\": 1}"_s, u"{\"authorization\": [redacted], \"x\": 1}"_s},
        {u"Headers: {\n  \"set-cookie\": [\n    \"sid=s3cr3t\"\n  ],\n  \"date\": [\"today\"]\n}"_s,
         u"Headers: {\n  \"set-cookie\": [redacted],\n  \"date\": [\"today\"]\n}"_s},
        {u"sent bearer abc123-._~+/== to the proxy"_s, u"sent bearer [redacted] to the proxy"_s},
        {u"token "_s + jwt + u" expired"_s, u"token [redacted] expired"_s},
        {u"GET https://x.example/cb?code=abc123&state=ok"_s, u"GET https://x.example/cb?code=[redacted]&state=ok"_s},
        {u"/login?password=hunter2&user=ann"_s, u"/login?password=[redacted]&user=ann"_s},
        {u"/p?token=t&secret=s&refresh_token=r&id_token=i&access_token=a"_s,
         u"/p?token=[redacted]&secret=[redacted]&refresh_token=[redacted]&id_token=[redacted]&access_token=[redacted]"_s},
        {u"#access_token=zzz&expires_in=3600"_s, u"#access_token=[redacted]&expires_in=3600"_s},
        {u"password=hunter2"_s, u"password=[redacted]"_s},
    };
    for (const auto &[input, expected] : table)
        EXPECT_EQ(scrubSecrets(input), expected) << input.toStdString();
}

TEST(ScrubSecrets, LeavesOrdinaryTextAlone)
{
    const QStringList untouched = {
        u"[GET] https://api.example/me/devices?page=2"_s,
        u"/cb?state=ok&decode=1&tokens=3"_s,
        u"eyJ alone is not a token"_s,
        u"std::runtime_error: pool refused"_s,
    };
    for (const QString &text : untouched)
        EXPECT_EQ(scrubSecrets(text), text);
}

} // namespace
