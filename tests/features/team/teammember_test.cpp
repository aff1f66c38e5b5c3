// Member, invitation and partner records as the backend sends them.
#include "core/json/modelreaderror.h"
#include "features/team/data/teammember.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Reads a record from literal JSON through TeamMember::fromJson and checks what absent fields
// become; text that is no JSON object would turn into an empty one.
QJsonObject object(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

TEST(TeamMemberJson, OnlyAUsernameReadsAsDefaults)
{
    const TeamMember m = TeamMember::fromJson(object(R"({"username": "ann"})"));
    EXPECT_EQ(m.username, u"ann"_s);
    EXPECT_TRUE(m.email.isEmpty());
    EXPECT_FALSE(m.name);
    EXPECT_EQ(m.role, FlRole::operatorRole);
    // A missing "enabled" counts as enabled, while credential and state stay unknown instead of
    // being assumed active.
    EXPECT_TRUE(m.enabled);
    EXPECT_EQ(m.origin, MemberOrigin::site);
    EXPECT_FALSE(m.originLabel);
    EXPECT_EQ(m.credential, CredentialState::unknown);
    EXPECT_EQ(m.state, AccountState::unknown);
    EXPECT_FALSE(m.lastSignIn || m.lastSeen || m.invitedAt || m.phone);
}
