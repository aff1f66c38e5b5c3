/*
 * Checks that a subject is percent-encoded into one path segment, so a slash or ".." in it can't
 * change the route.
 */
#include "domain/session/tolvanadminclient.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

TEST(TolvanAdminClientPaths, ASubjectIsOneSegment)
{
    EXPECT_EQ(TolvanAdminClient::betaAccessPath(QStringLiteral("a/b c")), QStringLiteral("/admin/users/a%2Fb%20c/beta-access"));
    EXPECT_EQ(TolvanAdminClient::betaAccessPath(QStringLiteral("..")), QStringLiteral("/admin/users/%2E%2E/beta-access"));
}

} // namespace
} // namespace korvo
