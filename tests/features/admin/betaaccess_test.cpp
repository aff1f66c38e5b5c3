// The beta-access section's state: who sees it, the row each person gets,
// what the body shows for each state of the directory, and the sentences of
// a change that did not go through.
#include "core/network/appexception.h"
#include "domain/entities/flclaims.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "features/admin/state/betaaccess.h"
#include "features/admin/state/betaaccesssection.h"
#include "settle/settle.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

ViewAsUser person(const QString &username, std::optional<QString> name, std::optional<QString> sub,
                  std::optional<bool> beta, bool superAdmin = false)
{
    ViewAsUser user;
    user.username = username;
    user.email = username + u"@x.com"_s;
    user.name = std::move(name);
    user.sub = std::move(sub);
    user.betaAccess = beta;
    user.superAdmin = superAdmin;
    return user;
}

} // namespace

TEST(BetaAccessSection, ItsEntry)
{
    const SettingsSection section = betaAccessSection();
    EXPECT_EQ(section.id, u"beta-access"_s);
    EXPECT_EQ(section.title, u"Beta access"_s);
    EXPECT_EQ(section.description, u"Choose who can use the Fernlo Korvo beta."_s);
    EXPECT_EQ(section.icon, char32_t(0xE1A4));
    EXPECT_EQ(section.group, SettingsGroup::adminTools);
    EXPECT_EQ(section.position, 3);
    // Compares addresses: the section must point at this very provider, the one tested on its own
    // below.
    EXPECT_EQ(section.visible, &betaAccessVisibleProvider);
    EXPECT_EQ(section.summary, nullptr);
    EXPECT_FALSE(section.quick);
    EXPECT_TRUE(section.children.isEmpty());
    ASSERT_EQ(section.blocks.size(), 1);
    EXPECT_EQ(section.blocks.first().column, SettingsColumn::start);
}

TEST(BetaAccessSection, OnlySuperAdminsWhoAreNotViewingAsSomeone)
{
    struct Row {
        std::optional<FlClaims> claims;
        bool acting;
        bool visible;
    };
    // Three kinds of claims are tried: a super admin, a client admin of one site, which is not
    // enough, and none at all.
    FlClaims admin;
    admin.superAdmin = true;
    FlClaims siteAdmin;
    siteAdmin.roles = {{u"nb"_s, FlRole::clientAdmin}};
    const QList<Row> rows{{admin, false, true}, {admin, true, false}, {siteAdmin, false, false}, {std::nullopt, false, false}};
    for (const Row &row : rows) {
        // Overrides the signed-in user's real claims. Each row gets a container of its own, so a
        // session adopted in one doesn't carry over to the next.
        ProviderContainer container({overrideWithValue(realClaimsProvider, row.claims)});
        if (row.acting) {
            // The viewed person's claims (a super admin's too) change nothing.
            auto viewed = std::make_shared<const FlClaims>(admin);
            container.read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s, true, viewed));
        }
        EXPECT_EQ(container.read(betaAccessVisibleProvider), row.visible);
        container.dispose();
    }
}

TEST(BetaAccessRows, WhatEachPersonGets)
{
    struct Row {
        const char *what;
        ViewAsUser user;
        // Super admin is decided first and needs no subject. A toggle needs both a subject and a
        // known access value; if either is missing the row is unknown, as for "cy", whose access
        // is true but who has no subject.
        BetaAccessRowKind kind;
        // The address, unless the person has no name: then the title already shows the address and
        // the subtitle stays empty.
        QString subtitle;
        QString valueText;
        QString label;
    };
    const QList<Row> rows{
        {"super admin without sub", person(u"root"_s, u"Root"_s, std::nullopt, std::nullopt, true),
         BetaAccessRowKind::superAdmin, u"root@x.com"_s, u"Always"_s, u"Root, super admin, always has beta access"_s},
        {"known access and subject", person(u"ann"_s, u"Ann"_s, u"s-ann"_s, false), BetaAccessRowKind::toggle,
         u"ann@x.com"_s, QString(), u"Beta access for Ann"_s},
        {"no name: no subtitle", person(u"bo"_s, std::nullopt, u"s-bo"_s, true), BetaAccessRowKind::toggle, QString(),
         QString(), u"Beta access for bo@x.com"_s},
        {"no subject", person(u"cy"_s, u"Cy"_s, std::nullopt, true), BetaAccessRowKind::unknown, u"cy@x.com"_s,
         u"Unknown"_s, u"Cy, beta access unknown"_s},
        {"access unknown", person(u"di"_s, u"Di"_s, u"s-di"_s, std::nullopt), BetaAccessRowKind::unknown,
         u"di@x.com"_s, u"Unknown"_s, u"Di, beta access unknown"_s},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // No overrides and nothing in flight, so the row shows just what the directory says.
        const BetaAccessRow made = betaAccessRow(row.user, {}, {});
        EXPECT_EQ(made.kind, row.kind);
        EXPECT_EQ(made.title, row.user.displayName());
        EXPECT_EQ(made.subtitle, row.subtitle);
        EXPECT_EQ(made.valueText, row.valueText);
        EXPECT_EQ(made.semanticLabel, row.label);
        EXPECT_FALSE(made.busy);
    }
    // The override wins over the directory; in flight marks the row busy.
    const ViewAsUser ann = person(u"ann"_s, u"Ann"_s, u"s-ann"_s, false);
    EXPECT_FALSE(betaAccessRow(ann, {}, {}).value);
    // Both the override and the in-flight set are keyed by username, "ann", and not by the subject
    // "s-ann".
    const BetaAccessRow overridden = betaAccessRow(ann, {{u"ann"_s, true}}, {u"ann"_s});
    EXPECT_TRUE(overridden.value);
    EXPECT_TRUE(overridden.busy);
}

TEST(BetaAccessRows, TheBodysFaces)
{
    // Loading, then failed.
    EXPECT_EQ(betaAccessPeople({}, {}, {}).face, BetaAccessListFace::loading);
    BetaAccessList failed;
    // The exception's own text, "offline", is not shown; its type selects the sentence expected
    // below.
    failed.failure = std::make_exception_ptr(NetworkException(u"offline"_s));
    const BetaAccessPeople retry = betaAccessPeople(failed, {}, {});
    EXPECT_EQ(retry.face, BetaAccessListFace::retry);
    EXPECT_EQ(retry.errorText, u"Check your connection and try again."_s);

    // Nobody: the line depends on the trimmed query.
    BetaAccessList none;
    // A result that is present but empty means nobody was found. A result that is not set, as in
    // the first check, means loading.
    none.matches = ViewAsMatches{};
    none.query = u"   "_s;
    EXPECT_EQ(betaAccessPeople(none, {}, {}).face, BetaAccessListFace::empty);
    EXPECT_EQ(betaAccessPeople(none, {}, {}).emptyText, u"No one to pick from"_s);
    // Trimmed before it is quoted, so "  zed " is shown as 'zed', and the three spaces above count
    // as no query.
    none.query = u"  zed "_s;
    EXPECT_EQ(betaAccessPeople(none, {}, {}).emptyText, u"No one matches 'zed'"_s);

    // 51 matches: 50 rows and the cap line; exactly 50: no cap line.
    BetaAccessList many;
    many.matches = ViewAsMatches{};
    for (int i = 0; i < 50; ++i)
        many.matches->rows << person(u"u%1"_s.arg(i), std::nullopt, u"s%1"_s.arg(i), false);
    // The total is kept apart from the rows, so 51 matches can stand beside the 50 rows held here.
    // The cap line appears because the total is larger than the number of rows.
    many.matches->total = 51;
    const BetaAccessPeople capped = betaAccessPeople(many, {}, {});
    EXPECT_EQ(capped.face, BetaAccessListFace::rows);
    EXPECT_EQ(capped.rows.size(), 50);
    EXPECT_EQ(capped.capText, u"Showing 50 of 51 \u2014 keep typing"_s);
    // The same 50 rows with a total of 50: nothing is left out, so there is no line.
    many.matches->total = 50;
    EXPECT_EQ(betaAccessPeople(many, {}, {}).capText, std::nullopt);
}

TEST(BetaAccessRows, TheSentenceOfAFailedChange)
{
    // Without an exception the sentence stands alone; with one, advice is added after it.
    EXPECT_EQ(betaAccessFailed(u"Ann"_s, true), u"Couldn't give Ann beta access."_s);
    EXPECT_EQ(betaAccessFailed(u"Ann"_s, false), u"Couldn't remove Ann's beta access."_s);
    EXPECT_EQ(betaAccessFailed(u"Ann"_s, false, std::make_exception_ptr(NetworkException(u"offline"_s))),
              u"Couldn't remove Ann's beta access. Check your connection and try again."_s);
    // An exception of another type gets the general advice, and its text "no betaAccess" stays out
    // of the sentence.
    EXPECT_EQ(betaAccessFailed(u"Ann"_s, true, std::make_exception_ptr(std::runtime_error("no betaAccess"))),
              u"Couldn't give Ann beta access. Something went wrong. Please try again."_s);
}
