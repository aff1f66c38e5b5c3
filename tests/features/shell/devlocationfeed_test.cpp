// The dev build's location file: each line appended while the app runs goes
// once and in order; a half-written line waits for its end, what the file
// held before is not replayed, and a file written anew is followed.
#include "features/shell/state/devlocationfeed.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

void appendToDevFeed(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::Append)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | mode));
    file.write(bytes);
}

} // namespace

TEST(DevLocationFeed, HandsOnEachAppendedLineOnceInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"goto"_s);
    appendToDevFeed(path, "/alerts\n");
    QStringList seen;
    DevLocationFeed feed(path, [&](const QString &location) { seen << location; });
    ASSERT_TRUE(feed.watching());

    appendToDevFeed(path, "/team?tab=oncall\n\n/dashboards/d/wall");
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return seen.size() == 1; }, u"the first line"_s));
    appendToDevFeed(path, "-intake-treatment\n/team?tab=oncall\n");
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return seen.size() == 3; }, u"the next lines"_s));
    EXPECT_EQ(seen, (QStringList{u"/team?tab=oncall"_s, u"/dashboards/d/wall-intake-treatment"_s, u"/team?tab=oncall"_s}));

    // Written anew, shorter than before: read from its start.
    appendToDevFeed(path, "/settings\n", QIODevice::Truncate);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return seen.size() == 4; }, u"the rewritten file"_s));
    EXPECT_EQ(seen.last(), u"/settings"_s);
}

TEST(DevLocationFeed, AcceptsOnlyPathsFromTheAppsRoot)
{
    const struct {
        QString location;
        bool accepted;
    } cases[] = {
        {u"/"_s, true},
        {u"/team?tab=oncall"_s, true},
        {u""_s, false},
        {u"//evil.example/x"_s, false},
        {u"https://evil.example/"_s, false},
        {u"team"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(devLocationAccepted(c.location), c.accepted) << c.location.toStdString();
}

TEST(DevLocationFeed, AMissingFileIsNotWatched)
{
    QTemporaryDir dir;
    DevLocationFeed feed(dir.filePath(u"none"_s), [](const QString &) { ADD_FAILURE(); });
    EXPECT_FALSE(feed.watching());
}
