// The developer section and its log viewer's state: which builds list the
// section, each row's header line, the order of the rows and of the copied
// text, and the confirmed clearing of the log.
#include "domain/session/claimsproviders.h"
#include "core/config/appconfig.h"
#include "core/config/configproviders.h"
#include "core/kernel/future.h"
#include "features/admin/state/developersection.h"
#include "features/admin/state/devlogs.h"
#include "features/admin/ui/registeradminsettings.h"
#include "routing/featureregistries.h"
#include "routing/settingsregistry.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// An empty key gives the title "log", any other key serves as the title too. That matters for
// records without a level, whose expected header begins with the title in capitals. The date is
// fixed, so cases differ by time of day alone.
LogRecord entry(std::optional<LogLevel> level, const QString &key, QTime time, const QString &message)
{
    LogRecord record;
    record.level = level;
    record.key = key;
    record.title = key.isEmpty() ? u"log"_s : key;
    record.time = QDateTime(QDate(2024, 6, 12), time);
    record.message = message;
    return record;
}

// Runs the real registration into fresh registries and reads the visible sections back through the
// provider, so a section counts as listed only if it was both registered and let through under the
// given configuration.
QStringList listedSections(std::shared_ptr<const AppConfig> config)
{
    auto registries = std::make_shared<FeatureRegistries>();
    registerAdminSettings(*registries);
    ProviderContainer container({
        overrideWithValue(appConfigProvider, std::move(config)),
        // Signed out: the other admin tools stay hidden.
        overrideWithValue(realClaimsProvider, std::optional<FlClaims>()),
        overrideWith(settingsRegistryProvider,
                     [registries](Ref &) {
                         // The aliasing constructor points at the settings member but shares
                         // ownership of the whole FeatureRegistries, so the registry cannot
                         // outlive the object it sits in.
                         return std::shared_ptr<const SettingsRegistry>(registries, &registries->settings);
                     }),
    });
    QStringList ids;
    for (const SettingsSection &section : container.read(visibleSettingsSectionsProvider))
        ids << section.id;
    return ids;
}

// Runs a task that must be complete as soon as it has been started. Nothing here turns the event
// loop, so a task still waiting fails the check before its value is read.
template<typename T>
T finish(QCoro::Task<T> task)
{
    // The answers come at once: the flow ends without a turn of the loop.
    const auto future = Future<T>::fromTask(std::move(task));
    // EXPECT rather than ASSERT, as gtest's fatal assertions cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(future.isSettled());
    return future.value();
}

// Stands in for the confirmation dialog. The count goes up in the coroutine's body, so it tells
// how often the question was really put; the counter must outlive the task.
QCoro::Task<bool> answer(bool confirmed, int *asked)
{
    ++*asked;
    co_return confirmed;
}

} // namespace

TEST(DeveloperSection, ListedOnlyInBuildsWithoutTheProductionConfiguration)
{
    EXPECT_FALSE(listedSections(std::make_shared<ProdConfig>()).contains(u"developer"_s));
    EXPECT_TRUE(listedSections(std::make_shared<FixedConfig>(u"https://api.test"_s, u"p"_s, u"t"_s, u"s"_s))
                    .contains(u"developer"_s));

    const SettingsSection section = developerSection();
    EXPECT_EQ(section.group, SettingsGroup::adminTools);
    EXPECT_EQ(section.position, 1);
    EXPECT_EQ(section.icon, char32_t(0xE58A));
    // Fatal, because first() on an empty list is undefined.
    ASSERT_EQ(section.children.size(), 1);
    EXPECT_EQ(section.children.first().id, u"logs"_s);
    EXPECT_EQ(section.children.first().icon, char32_t(0xE0CC));
    EXPECT_EQ(developerLogsPath(), u"/settings/developer/logs"_s);
}

TEST(DevLogs, HeaderLines)
{
    // The level leads the line; without one the title does, in capitals. The key follows unless it
    // is empty or merely repeats the level: level Warning with key "warning" gives "WARNING ·
    // 00:00:00", while "http-request" without a level appears twice, once as title and once as
    // key. Warning, Error and Critical set the warning flag.
    const struct {
        LogRecord record;
        QString header;
        bool warning;
    } cases[] = {
        {entry(LogLevel::Info, {}, QTime(9, 5, 3), u"m"_s), u"INFO · 09:05:03"_s, false},
        {entry(LogLevel::Error, u"http-error"_s, QTime(21, 0, 9), u"m"_s), u"ERROR · http-error · 21:00:09"_s, true},
        {entry(LogLevel::Warning, u"warning"_s, QTime(0, 0, 0), u"m"_s), u"WARNING · 00:00:00"_s, true},
        {entry(LogLevel::Critical, {}, QTime(23, 59, 59), u"m"_s), u"CRITICAL · 23:59:59"_s, true},
        {entry(LogLevel::Debug, u"route"_s, QTime(13, 7, 0), u"m"_s), u"DEBUG · route · 13:07:00"_s, false},
        {entry(std::nullopt, u"http-request"_s, QTime(9, 5, 3), u"m"_s), u"HTTP-REQUEST · http-request · 09:05:03"_s,
         false},
        {entry(std::nullopt, {}, QTime(9, 5, 3), u"m"_s), u"LOG · 09:05:03"_s, false},
    };
    for (const auto &c : cases) {
        const DevLogHeader header = devLogHeader(c.record);
        EXPECT_EQ(header.text, c.header);
        EXPECT_EQ(header.warning, c.warning) << c.header.toStdString();
    }
}

TEST(DevLogs, RowsAndTheCopiedTextAreNewestFirst)
{
    // Oldest first, one second apart, which is the order both functions are given and have to
    // reverse.
    const QList<LogRecord> history{entry(LogLevel::Info, {}, QTime(9, 0, 0), u"first"_s),
                                   entry(LogLevel::Error, u"http-error"_s, QTime(9, 0, 1), u"second"_s),
                                   entry(std::nullopt, {}, QTime(9, 0, 2), u"third"_s)};
    const QList<DevLogRow> rows = devLogRows(history);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).message, u"third"_s);
    EXPECT_EQ(rows.at(1).message, u"second"_s);
    EXPECT_EQ(rows.at(2).message, u"first"_s);
    // The error is the middle record, so this shows that the flag belongs to its own row and not
    // to the list's first or last.
    EXPECT_TRUE(rows.at(1).header.warning);

    // Entries are joined by a single line break with none at the end. An empty history gives empty
    // text, and a null QString compares equal to an empty one.
    EXPECT_EQ(devLogsCopyText(history),
              history.at(2).text() + u'\n' + history.at(1).text() + u'\n' + history.at(0).text());
    EXPECT_EQ(devLogsCopyText({}), QString());
    EXPECT_TRUE(devLogRows({}).isEmpty());
}

TEST(DevLogs, ClearsOnlyWhenConfirmedWhileShown)
{
    // Two entries, so that an untouched log (2) and a cleared one (0) cannot be confused.
    const auto filledLog = [] {
        auto log = std::make_shared<AppLog>();
        log->info(u"one"_s);
        log->warning(u"two"_s);
        return log;
    };

    int asked = 0;
    auto log = filledLog();
    // The first callback asks, the second hands over the log. The result says whether the log was
    // cleared, so a refusal gives false.
    EXPECT_FALSE(finish(confirmAndClearDevLogs([&] { return answer(false, &asked); }, [&] { return log; })));
    EXPECT_EQ(log->size(), 2) << "dismissed: every entry stays";

    // Confirmed, but the second callback has no log to give. The null pointer must end the flow
    // with false instead of being followed.
    EXPECT_FALSE(finish(confirmAndClearDevLogs([&] { return answer(true, &asked); },
                                               [] { return std::shared_ptr<AppLog>(); })));
    EXPECT_EQ(log->size(), 2) << "the page left while asking";

    EXPECT_TRUE(finish(confirmAndClearDevLogs([&] { return answer(true, &asked); }, [&] { return log; })));
    EXPECT_EQ(log->size(), 0);
    // One question for each of the three calls, including the one that found no log to clear.
    EXPECT_EQ(asked, 3);
}
