/*
 * Tests the percent-encoding of path segments, query values and whole URLs, first as plain strings
 * and then over a real HTTP exchange. The string tests compare the encoders and buildUrl with
 * literal bytes and expect an exception for paths that hold a dot segment. The wire tests send a
 * built URL through QNetworkAccessManager to a fake server, which SetUp starts first, and compare
 * the path and query it recorded with what was put in.
 */
#include "core/url/urlencoding.h"

#include <http/fakehttpserver.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using korvo::testing::FakeHttpServer;
using korvo::testing::RecordedRequest;
using korvo::testing::ScriptedResponse;
namespace url = korvo::url;

namespace {

struct EncodeCase {
    QString value;
    QByteArray segment;
};

TEST(UrlEncodingTest, PathSegmentEncodesEverythingOutsideUnreserved)
{
    // A space becomes %20, not a plus, and other characters go through UTF-8, so U+00E9 gives the
    // two bytes %C3%A9. Dots normally stay, but a segment that is exactly "." or ".." has them
    // encoded; "..." does not.
    const QList<EncodeCase> cases = {
        {u"plant-01_a.b~"_s, "plant-01_a.b~"},
        {u"."_s, "%2E"},
        {u".."_s, "%2E%2E"},
        {u"..."_s, "..."},
        {u"a/b"_s, "a%2Fb"},
        {u"a?b#c"_s, "a%3Fb%23c"},
        {u"100%"_s, "100%25"},
        {u"a b+c"_s, "a%20b%2Bc"},
        {u"x=1&y;z,!$'()*:@"_s, "x%3D1%26y%3Bz%2C%21%24%27%28%29%2A%3A%40"},
        {u"Å\u00e9"_s, "%C3%85%C3%A9"},
        {u"\U0001F680"_s, "%F0%9F%9A%80"},
        {QString(), ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(url::encodePathSegment(c.value), c.segment) << c.value.toStdString();
    }
}

TEST(UrlEncodingTest, QueryValuesAreFullyEncoded)
{
    // A raw "+" is often decoded as a space, and "=" or "&" could be taken for separators, so all
    // of them must be encoded.
    EXPECT_EQ(url::encodeQueryValue(u"a+b/c=="_s), "a%2Bb%2Fc%3D%3D");
    // Dot segments have a meaning only in a path, so a query value keeps its dots.
    EXPECT_EQ(url::encodeQueryValue(u".."_s), "..");
    // Keys are encoded like values, pairs keep their order, and an empty value still gets its "=".
    EXPECT_EQ(url::encodeQuery({{u"token"_s, u"x+y&z"_s}, {u"q q"_s, u""_s}}),
              "token=x%2By%26z&q%20q=");
    EXPECT_EQ(url::encodeQuery({}), "");
    // Segments are encoded one by one before joining, so the slash inside "a/b" cannot split it in
    // two.
    EXPECT_EQ(url::encodePath({u"sites"_s, u"a/b"_s, u".."_s}), "/sites/a%2Fb/%2E%2E");
}

TEST(UrlEncodingTest, BuildUrlJoinsBaseAndPath)
{
    // A slash on both sides is merged into one; the next case has none on either side and gets one
    // added.
    const QUrl base(u"https://api.example/v1/"_s);
    EXPECT_EQ(url::buildUrl(base, "/me/fleet").toEncoded(), "https://api.example/v1/me/fleet");
    EXPECT_EQ(url::buildUrl(QUrl(u"https://api.example/v1"_s), "me").toEncoded(),
              "https://api.example/v1/me");
    // The query comes in already encoded: %2B must not turn into %252B.
    EXPECT_EQ(url::buildUrl(QUrl(u"https://api.example"_s), "/x", "a=%2B").toEncoded(),
              "https://api.example/x?a=%2B");
    // The base's own query and fragment are dropped.
    EXPECT_EQ(url::buildUrl(QUrl(u"https://api.example?old=1#frag"_s), "/x").toEncoded(),
              "https://api.example/x");
}

TEST(UrlEncodingTest, DotSegmentPathsAreRefused)
{
    const QUrl base(u"http://127.0.0.1:1/api"_s);
    // Upper-case, lower-case and plain dots are all refused, and so is encodePath's own output for
    // "..": encoding does not make such a segment sendable.
    for (const QByteArray &path : {QByteArray("/a/%2E%2E"), QByteArray("/a/%2e/b"),
                                  QByteArray("/a/../b"), url::encodePath({u".."_s})}) {
        EXPECT_TRUE(url::hasDotSegment(path)) << path.constData();
        EXPECT_THROW((void)url::buildUrl(base, path), url::UnsendablePathError) << path.constData();
    }
    EXPECT_FALSE(url::hasDotSegment("/a/..b/.c/%2E%2E%2E"));
    // The base's path is checked too, even when the added path has no dots.
    EXPECT_THROW((void)url::buildUrl(QUrl(u"http://h/%2E%2E"_s), "/x"), url::UnsendablePathError);
}

// The encoded form must be what the server receives, through the real stack.
class UrlWireTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.listen());
        m_server.setFallback([](const RecordedRequest &) { return ScriptedResponse{200, {}, "{}"}; });
    }

    // Sends one GET and returns what the server recorded. Old records are cleared first, so entry
    // 0 belongs to this request.
    RecordedRequest send(const QUrl &address)
    {
        m_server.clearRequests();
        std::unique_ptr<QNetworkReply> reply(m_nam.get(QNetworkRequest(address)));
        // The spy is attached before wait() runs the event loop, so it sees the finished signal.
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        EXPECT_TRUE(finished.wait(5000));
        EXPECT_EQ(m_server.requests().size(), 1);
        return m_server.requests().value(0);
    }

    FakeHttpServer m_server;
    QNetworkAccessManager m_nam;
};

TEST_F(UrlWireTest, EncodedSegmentsAndQueryReachTheWireUnchanged)
{
    // The text "%2E%2E" is sent as %252E%252E and so is no dot segment, while the null string
    // leaves an empty segment, "/sites//dashboards".
    const QList<QString> values = {u"a/b"_s,   u"a?b#c"_s, u"100%"_s,  u"a b+c"_s,
                                   u"x=1&y;z,!$'()*:@"_s, u"Å\u00e9"_s, u"..b"_s, u"%2E%2E"_s, QString()};
    for (const QString &value : values) {
        const QByteArray path = "/sites/" + url::encodePathSegment(value) + "/dashboards";
        const QByteArray query = url::encodeQuery({{u"v"_s, value}, {u"t"_s, u"a+b=="_s}});
        const RecordedRequest request = send(url::buildUrl(m_server.baseUrl(), path, query));
        EXPECT_EQ(request.rawPath, path) << value.toStdString();
        EXPECT_EQ(request.query.query(QUrl::FullyEncoded).toLatin1(), query) << value.toStdString();
        EXPECT_EQ(request.path, u"/sites/"_s + value + u"/dashboards"_s) << value.toStdString();
        EXPECT_EQ(request.query.queryItemValue(u"v"_s, QUrl::FullyDecoded), value);
        EXPECT_EQ(request.query.queryItemValue(u"t"_s, QUrl::FullyDecoded), u"a+b=="_s);
    }
}

TEST_F(UrlWireTest, PlainQUrlLosesEncodedDotSegments)
{
    // Why buildUrl refuses dot segments: QUrl decodes "%2E" and the stack
    // then resolves the dot segment, so the request names another resource.
    const QUrl plain = QUrl::fromEncoded(m_server.baseUrl().toEncoded() + "/sites/%2E%2E/admin");
    EXPECT_EQ(send(plain).rawPath, "/admin");
}

} // namespace
