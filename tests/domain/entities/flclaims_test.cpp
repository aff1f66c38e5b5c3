// Claims and roles: the role maps in their written forms, the rights checks
// and the command floor.
#include "domain/entities/authstate.h"
#include "domain/entities/flclaims.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Reads the text into an object that keeps the order of its keys, which the order checks below
// depend on. Text that is not a JSON object is recorded as a failure and gives empty claims, so
// the test goes on without reading an empty optional.
FlClaims claimsOf(const char *json)
{
    const auto object = OrderedJsonObject::fromJson(QByteArray(json));
    EXPECT_TRUE(object.has_value()) << json;
    return object ? parseFlClaims(*object) : FlClaims();
}

// Builds the expected map in the order written. Order counts when maps are compared, so list
// entries as the claims should yield them.
FlRoleMap roles(std::initializer_list<std::pair<const char *, FlRole>> entries)
{
    FlRoleMap map;
    for (const auto &[key, role] : entries)
        map.append({QString::fromUtf8(key), role});
    return map;
}

} // namespace

// Takes each role to its wire name and back, so the two directions cannot drift apart.
TEST(FlRoles, WireNamesLabelsAndClaims)
{
    const struct {
        FlRole role;
        const char *wire;
        const char *label;
    } table[] = {{FlRole::operatorRole, "operator", "Operator"},
                 {FlRole::manager, "manager", "Manager"},
                 {FlRole::clientAdmin, "client_admin", "Client admin"}};
    for (const auto &row : table) {
        EXPECT_EQ(wire(row.role), QString::fromUtf8(row.wire));
        EXPECT_EQ(label(row.role), QString::fromUtf8(row.label));
        EXPECT_EQ(flRoleFromClaim(QString::fromUtf8(row.wire)), row.role);
    }
    // Matching is exact: capitals, a leading space or a hyphen in place of the underscore make a
    // name unknown. Unknown names become operator, the role with the fewest rights.
    for (const QString &other : {u""_s, u"owner"_s, u"Manager"_s, u" manager"_s, u"client-admin"_s})
        EXPECT_EQ(flRoleFromClaim(other), FlRole::operatorRole) << other.toStdString();
}

TEST(FlClaimsParse, RoleMapsInEveryWrittenForm)
{
    // Two forms carry roles: an object, or a text that itself holds a JSON object. In the raw
    // strings the backslashes reach the JSON reader, so the outer parse turns \" into a quote and
    // the inner text is parsed a second time. Other shapes give an empty map and no error.
    const struct {
        const char *json;
        FlRoleMap roles;
    } table[] = {
        // Claim order is kept, not sorted.
        {R"({"fl_roles":{"zeta":"manager","alpha":"client_admin","mid":"operator"}})",
         roles({{"zeta", FlRole::manager}, {"alpha", FlRole::clientAdmin}, {"mid", FlRole::operatorRole}})},
        {R"({"fl_roles":"{\"zeta\":\"manager\",\"alpha\":\"operator\"}"})",
         roles({{"zeta", FlRole::manager}, {"alpha", FlRole::operatorRole}})},
        // A text claim may start with a byte-order mark, as the JSON reader allows.
        {R"({"fl_roles":"\ufeff{\"zeta\":\"manager\",\"alpha\":\"operator\"}"})",
         roles({{"zeta", FlRole::manager}, {"alpha", FlRole::operatorRole}})},
        {R"({"fl_roles":"[]"})", {}},
        {R"({"fl_roles":"{not json"})", {}},
        {R"({"fl_roles":""})", {}},
        {R"({"fl_roles":["a"]})", {}},
        {R"({"fl_roles":7})", {}},
        {R"({})", {}},
        // A role that is not a text is skipped; an unknown one is an operator.
        {R"({"fl_roles":{"a":5,"b":"owner","c":null,"d":"manager"}})",
         roles({{"b", FlRole::operatorRole}, {"d", FlRole::manager}})},
    };
    for (const auto &row : table) {
        const FlClaims claims = claimsOf(row.json);
        EXPECT_EQ(claims.roles, row.roles) << row.json;
        // No row has the super admin claim, and no form of the role map may bring it about.
        EXPECT_FALSE(claims.superAdmin) << row.json;
    }
    // The sites come in claim order, zeta before alpha, where sorting would turn them round.
    EXPECT_EQ(claimsOf(R"({"fl_roles":{"zeta":"manager","alpha":"operator"}})").entitledSites(),
              (QStringList{u"zeta"_s, u"alpha"_s}));
    // Partner roles can be written as text too and keep their order in the same way.
    EXPECT_EQ(claimsOf(R"({"fl_partner_roles":"{\"p2\":\"client_admin\",\"p1\":\"manager\"}"})").partnerRoles,
              roles({{"p2", FlRole::clientAdmin}, {"p1", FlRole::manager}}));
}

// Only a real JSON true grants the right. The text "true" and the number 1 do not, so a claim of
// the wrong type gives fewer rights and never more.
TEST(FlClaimsParse, SuperAdminOnlyForTheBooleanTrue)
{
    EXPECT_TRUE(claimsOf(R"({"fl_super_admin":true})").superAdmin);
    for (const char *json : {R"({"fl_super_admin":"true"})", R"({"fl_super_admin":1})", R"({"fl_super_admin":false})",
                             R"({})"})
        EXPECT_FALSE(claimsOf(json).superAdmin) << json;
}

// QJsonObject keeps its keys sorted, so b, a in the text arrives as a, b. The written order is
// already lost before parseFlClaims sees the object.
TEST(FlClaimsParse, AQJsonObjectGivesTheSameRolesInSortedOrder)
{
    const QJsonObject object =
        QJsonDocument::fromJson(R"({"fl_roles":{"b":"manager","a":"operator"},"fl_super_admin":true})").object();
    const FlClaims claims = parseFlClaims(object);
    EXPECT_EQ(claims.roles, roles({{"a", FlRole::operatorRole}, {"b", FlRole::manager}}));
    EXPECT_TRUE(claims.superAdmin);
}

// Checks one user with a different role on each site against a super admin who has no role entries
// at all.
TEST(FlClaimsRights, TeamPartnerAndCommandChecks)
{
    FlClaims user;
    user.roles = roles({{"op", FlRole::operatorRole}, {"mgr", FlRole::manager}, {"adm", FlRole::clientAdmin}});
    user.partnerRoles = roles({{"pm", FlRole::manager}, {"pa", FlRole::clientAdmin}});
    FlClaims staff;
    staff.superAdmin = true;

    // Each row is a site with the rights the user should have there. A role covers commands up to
    // its own level: on mgr the operator and manager commands run and the client admin one does
    // not. Without an entry, as on none, not even operator commands run.
    const struct {
        const char *site;
        bool team;
        bool runOperator;
        bool runManager;
        bool runAdmin;
    } sites[] = {{"op", false, true, false, false},
                 {"mgr", true, true, true, false},
                 {"adm", true, true, true, true},
                 {"none", false, false, false, false}};
    for (const auto &row : sites) {
        const QString site = QString::fromUtf8(row.site);
        EXPECT_EQ(user.canManageTeam(site), row.team) << row.site;
        EXPECT_EQ(user.canRunCommand(site, FlRole::operatorRole), row.runOperator) << row.site;
        EXPECT_EQ(user.canRunCommand(site, FlRole::manager), row.runManager) << row.site;
        EXPECT_EQ(user.canRunCommand(site, FlRole::clientAdmin), row.runAdmin) << row.site;
        // Holds for each site in the table, including none, because the super admin flag alone
        // decides it.
        EXPECT_TRUE(staff.canManageTeam(site));
        EXPECT_TRUE(staff.canRunCommand(site, FlRole::clientAdmin));
    }
    EXPECT_EQ(user.roleFor(u"mgr"_s), FlRole::manager);
    // Rights and roles are separate: staff passes the checks above, yet code that asks for a role
    // must be ready for an empty answer.
    EXPECT_EQ(staff.roleFor(u"mgr"_s), std::nullopt) << "a super admin without an entry has no role";

    EXPECT_FALSE(user.canManagePartnerTeam(u"pm"_s)) << "a partner manager may not manage the partner's team";
    // Client admin is needed here, whereas on a site manager is already enough to manage the team.
    EXPECT_TRUE(user.canManagePartnerTeam(u"pa"_s));
    EXPECT_FALSE(user.canManagePartnerTeam(u"other"_s));
    EXPECT_TRUE(staff.canManagePartnerTeam(u"other"_s));
    // The role is still reported even though it does not allow managing the partner's team.
    EXPECT_EQ(user.partnerRoleFor(u"pm"_s), FlRole::manager);
    EXPECT_EQ(user.partnerRoleFor(u"other"_s), std::nullopt);
}

// A missing, null or blank value leaves a command open to operators. Anything else that is not a
// known role asks for client admin, so a misspelt floor closes the command instead of opening it.
TEST(FlClaimsRights, CommandFloorFromMinRole)
{
    // Spaces around a name are ignored here, so " manager " is manager, while flRoleFromClaim does
    // not trim. Capitals still matter in both: "Manager" ends up as client admin.
    const struct {
        QJsonValue value;
        FlRole floor;
    } table[] = {{QJsonValue(QJsonValue::Undefined), FlRole::operatorRole},
                 {QJsonValue(), FlRole::operatorRole},
                 {QJsonValue(u"  "_s), FlRole::operatorRole},
                 {QJsonValue(u"operator"_s), FlRole::operatorRole},
                 {QJsonValue(u" manager "_s), FlRole::manager},
                 {QJsonValue(u"client_admin"_s), FlRole::clientAdmin},
                 {QJsonValue(u"Manager"_s), FlRole::clientAdmin},
                 {QJsonValue(u"root"_s), FlRole::clientAdmin},
                 {QJsonValue(3), FlRole::clientAdmin},
                 {QJsonValue(true), FlRole::clientAdmin}};
    // The value is wrapped in an array for the message because a QJsonDocument holds only an array
    // or an object at its top level.
    for (const auto &row : table)
        EXPECT_EQ(parseCommandFloor(row.value), row.floor) << QJsonDocument(QJsonArray{row.value}).toJson().constData();
}

// Covers the step from a sign-in state to its session: asAuthenticated gives a pointer for a
// signed-in state and nullptr for the others, so callers have to check it before use.
TEST(AuthStates, OnlyASignedInSessionCarriesSites)
{
    Authenticated session;
    // b is put before a so that a sorted result would show up in the check of entitledSites()
    // below.
    session.claims.roles = roles({{"b", FlRole::manager}, {"a", FlRole::operatorRole}});
    const AuthState signedIn = session;
    EXPECT_TRUE(isAuthenticated(signedIn));
    // Asserted because the next check reads through the pointer.
    ASSERT_NE(asAuthenticated(signedIn), nullptr);
    EXPECT_EQ(asAuthenticated(signedIn)->entitledSites(), (QStringList{u"b"_s, u"a"_s}));
    for (const AuthState &other : {AuthState(AuthLoading()), AuthState(Unauthenticated{true}),
                                   AuthState(NewPasswordRequired()), AuthState(PasskeyTotpRequired())}) {
        EXPECT_FALSE(isAuthenticated(other));
        EXPECT_EQ(asAuthenticated(other), nullptr);
    }
    // The cast selects the form that takes a pointer, which passes a null state on as nullptr.
    EXPECT_EQ(asAuthenticated(static_cast<const AuthState *>(nullptr)), nullptr);
    // The flag is part of the comparison, so two signed-out states that differ only in it are not
    // equal.
    EXPECT_NE(AuthState(Unauthenticated{true}), AuthState(Unauthenticated{false}));
}
