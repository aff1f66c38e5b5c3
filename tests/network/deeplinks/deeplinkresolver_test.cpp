// The resolver from an opening link to a navigation target.
#include "core/deeplinks/deeplinkresolver.h"

#include "core/config/buildsettings.h"
#include "routing/routelocation.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Fixed domains keep the cases independent of the build's settings. The short-link domain comes
// first, then the maker's domain.
const DeepLinkDomains domains{u"fnlo.test"_s, u"fernlo.test"_s};

struct Case {
    const char *link;
    const char *site;     // null: no site
    const char *location; // null: the link is ignored
};

// Turns the result into text so that a failed case prints readably. A target without a site reads
// "no site", which stays distinct from a link that is ignored altogether.
std::string describe(const std::optional<NavigationTarget> &target)
{
    if (!target)
        return "ignored";
    return "(" + (target->clientId ? target->clientId->toStdString() : std::string("no site")) + ", " +
           routing::routeLocation(target->route).toStdString() + ")";
}

// Builds the expected text in the same form as describe(), so the two have to change together. A
// null location means "ignored", whatever the site field says.
void expectCases(std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        std::string expected = "ignored";
        if (c.location)
            expected = "(" + std::string(c.site ? c.site : "no site") + ", " + c.location + ")";
        const auto actual = deepLinkLocation(QUrl(QString::fromUtf8(c.link)), domains);
        EXPECT_EQ(describe(actual), expected) << c.link;
    }
}

} // namespace

// The last row repeats the first link with https, which shows that the scheme alone made the
// difference. A link without a scheme is ignored too.
TEST(DeepLinkLocation, OnlyHttpsLinksAreRead)
{
    expectCases({
        {"http://plant-7.fernlo.test/d/abc", nullptr, nullptr},
        {"ftp://plant-7.fernlo.test/d/abc", nullptr, nullptr},
        {"korvo://plant-7.fernlo.test/d/abc", nullptr, nullptr},
        {"/d/abc", nullptr, nullptr},
        {"https://plant-7.fernlo.test/d/abc", "plant-7", "/dashboards/d/abc"},
    });
}

// Only a path that begins with the segment d followed by a uid opens one dashboard, and later
// segments are dropped. Any other path opens the dashboard list, so /x/d/abc does not reach abc. A
// port is ignored, and the single label "alerts" is a site like any other.
TEST(DeepLinkLocation, SiteHostsOpenTheirDashboards)
{
    expectCases({
        {"https://plant-7.fernlo.test/d/abc/boiler-room", "plant-7", "/dashboards/d/abc"},
        {"https://plant-7.fernlo.test/d", "plant-7", "/dashboards"},
        {"https://plant-7.fernlo.test", "plant-7", "/dashboards"},
        {"https://plant-7.fernlo.test/alerts/x?y=1", "plant-7", "/dashboards"},
        {"https://plant-7.fernlo.test/x/d/abc", "plant-7", "/dashboards"},
        // Empty segments are left out.
        {"https://plant-7.fernlo.test//d//abc", "plant-7", "/dashboards/d/abc"},
        // The host is lower-cased; the dashboard uid is not.
        {"HTTPS://PLANT-7.Fernlo.TEST/d/AbC", "plant-7", "/dashboards/d/AbC"},
        {"https://alerts.fernlo.test/d/abc", "alerts", "/dashboards/d/abc"},
        {"https://plant-7.fernlo.test:8443/d/abc", "plant-7", "/dashboards/d/abc"},
    });
}

// With two labels before the maker's domain, the first must be "alerts" and the second is the
// site. The path is not read, so /d/abc still opens the alerts. Three labels, or another first
// label, are ignored.
TEST(DeepLinkLocation, AlertsHostsOpenTheSitesAlerts)
{
    expectCases({
        {"https://alerts.plant-7.fernlo.test/", "plant-7", "/alerts"},
        {"https://alerts.Plant-7.fernlo.test/d/abc", "plant-7", "/alerts"},
        {"https://alerts.a.b.fernlo.test/", nullptr, nullptr},
        {"https://x.plant-7.fernlo.test/", nullptr, nullptr},
        {"https://a.b.c.fernlo.test/", nullptr, nullptr},
    });
}

// A reset link needs reset=1, an email and a non-empty code; an invitation needs invite=1, an
// email and a token. The path must be exactly /login. In the re-encoding case a+b%2Bc%40d decodes
// to "a b+c@d" and is written back as a%20b%2Bc%40d.
TEST(DeepLinkLocation, SignInLinksOfTheWebAppKeepTheirQuery)
{
    expectCases({
        {"https://korvo.fernlo.test/login?reset=1&email=a%40b.test&code=42", nullptr,
         "/login?reset=1&email=a%40b.test&code=42"},
        {"https://korvo-beta.fernlo.test/login?invite=1&email=a%40b.test&token=t-1", nullptr,
         "/login?invite=1&email=a%40b.test&token=t-1"},
        // Form-decoded once, then every reserved character encoded again;
        // the last of a repeated key wins in the first one's place.
        {"https://korvo.fernlo.test/login?reset=1&email=a+b%2Bc%40d&code=1&code=2&from=%2F%2Fx", nullptr,
         "/login?reset=1&email=a%20b%2Bc%40d&code=2&from=%2F%2Fx"},
        {"https://korvo.fernlo.test/login?reset=1&email=a%40b.test&code=", nullptr, nullptr},
        {"https://korvo.fernlo.test/login?reset=2&email=a%40b.test&code=42", nullptr, nullptr},
        {"https://korvo.fernlo.test/login?invite=1&email=a%40b.test", nullptr, nullptr},
        {"https://korvo.fernlo.test/login/extra?reset=1&email=a%40b.test&code=42", nullptr, nullptr},
        {"https://korvo.fernlo.test/login", nullptr, nullptr},
        {"https://www.fernlo.test/login?reset=1&email=a%40b.test&code=42", nullptr, nullptr},
    });
}

// The maker's domain must stand at the end of the host and begin at a dot, so neither
// notfernlo.test nor a host that merely contains fernlo.test matches. The korvo hosts are no
// sites: apart from their sign-in links they are ignored.
TEST(DeepLinkLocation, ReservedAndForeignHostsAreIgnored)
{
    expectCases({
        {"https://fernlo.test/d/abc", nullptr, nullptr},
        {"https://korvo.fernlo.test/d/abc", nullptr, nullptr},
        {"https://korvo-beta.fernlo.test/", nullptr, nullptr},
        {"https://auth.fernlo.test/", nullptr, nullptr},
        {"https://tolvan.fernlo.test/", nullptr, nullptr},
        {"https://api.fernlo.test/d/abc", nullptr, nullptr},
        {"https://www.fernlo.test/", nullptr, nullptr},
        {"https://notfernlo.test/d/abc", nullptr, nullptr},
        {"https://plant-7.fernlo.test.evil.test/d/abc", nullptr, nullptr},
        {"https://example.org/d/abc", nullptr, nullptr},
    });
}

// The domain itself and any depth of subdomain count, and the path plays no part. The domain must
// begin at a dot here as well, which rules out xfnlo.test.
TEST(DeepLinkLocation, ShortLinksOpenTheAlertsWithoutChangingTheSite)
{
    expectCases({
        {"https://fnlo.test", nullptr, "/alerts"},
        {"https://fnlo.test/x/y?z=1", nullptr, "/alerts"},
        {"https://a.b.fnlo.test/d/abc", nullptr, "/alerts"},
        {"https://xfnlo.test/", nullptr, nullptr},
    });
}

// The long label has 64 characters, one more than DNS allows. For the uid, a%2520b decodes once to
// a%20b and is encoded again as a%2520b. A uid that decodes to a dot segment, or contains a slash,
// backslash or control character, makes the whole link ignored instead of opening the dashboard
// list.
TEST(DeepLinkLocation, OutsideTextCannotReshapeTheLocation)
{
    expectCases({
        // A site is only ever a DNS label.
        {"https://plant_7.fernlo.test/", nullptr, nullptr},
        {"https://-plant.fernlo.test/", nullptr, nullptr},
        {"https://alerts.plant_7.fernlo.test/", nullptr, nullptr},
        // The maker's own hosts are never a site, in the alerts form either.
        {"https://alerts.api.fernlo.test/", nullptr, nullptr},
        {"https://alerts.www.fernlo.test/", nullptr, nullptr},
        {"https://alerts.korvo.fernlo.test/", nullptr, nullptr},
        {"https://a123456789012345678901234567890123456789012345678901234567890123.fernlo.test/", nullptr, nullptr},
        // The uid is decoded once, checked, and stays one segment.
        {"https://plant-7.fernlo.test/d/a%3Fb%23c", "plant-7", "/dashboards/d/a%3Fb%23c"},
        {"https://plant-7.fernlo.test/d/a%2520b", "plant-7", "/dashboards/d/a%2520b"},
        {"https://plant-7.fernlo.test/%64/abc", "plant-7", "/dashboards/d/abc"},
        {"https://plant-7.fernlo.test/d/a%2Fb", nullptr, nullptr},
        {"https://plant-7.fernlo.test/d/a%5Cb", nullptr, nullptr},
        {"https://plant-7.fernlo.test/d/%2E%2E", nullptr, nullptr},
        {"https://plant-7.fernlo.test/d/%2E", nullptr, nullptr},
        {"https://plant-7.fernlo.test/d/a%0Ab", nullptr, nullptr},
    });
}

TEST(DeepLinkLocation, TheBuildsDomainsAreItsSettings)
{
    const DeepLinkDomains build = buildDeepLinkDomains();
    EXPECT_EQ(build.makerDomain, QString::fromUtf8(korvo::build::makerDomain));
    EXPECT_EQ(build.shortLinkDomain, QString::fromUtf8(korvo::build::shortLinkDomain));
    // The link is put together from the configured domain, so the test holds for any build.
    // Calling deepLinkLocation without domains makes it use those of the build.
    const QUrl site(u"https://plant-7."_s + build.makerDomain + u"/d/abc"_s);
    EXPECT_EQ(describe(deepLinkLocation(site)), "(plant-7, /dashboards/d/abc)");
}
