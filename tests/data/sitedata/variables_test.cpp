// Template variables: the selected values follow the dashboard, the options
// are worked out per type, and a query variable runs its query on the site's
// data source (a fake here).
#include "core/config/configproviders.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/source/grafanadatasourceprovider.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/variables/currentsiteconfigprovider.h"
#include "core/errors/stateerror.h"
#include "data/sitedata/variables/variableoptions.h"
#include "data/sitedata/variables/variablestate.h"
#include "http/spin.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <deque>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// The site and dashboard the whole fixture is built around. Expectations below spell out "north"
// and "pumps", so they have to change along with it.
const SiteDashboardKey varsKey{u"north"_s, u"pumps"_s};

// What one call to the fake source received, reduced to its first target.
struct VarsQuery {
    DataSourceRef datasource;
    QString refId;
    QString rawSql;
    TemplateValues values;
};

// Records each query and answers with `result`.
class VarsFakeSource final : public DataSourceProvider {
public:
    Future<Dashboard> getDashboard(const QString &) override
    {
        // Dashboards reach these tests through the dashboardProvider override, so a call that
        // lands here fails instead of returning an empty dashboard.
        return Future<Dashboard>::failed(std::make_exception_ptr(std::runtime_error("not used")));
    }
    Future<QueryResult> query(const DataSourceRef &datasource, const TemplateValues &values,
                              const QList<Target> &targets, const TimeRange &, const QList<TemplateVariable> &,
                              std::optional<QueryCancel>) override
    {
        // Recorded before the failure check, so failed queries count too. value(0) gives a default
        // Target when the list is empty, where at(0) would assert.
        queries.append({datasource, targets.value(0).refId, targets.value(0).rawSql, values});
        if (failure)
            return Future<QueryResult>::failed(failure);
        return Future<QueryResult>::ready(result);
    }

    QList<VarsQuery> queries;
    QueryResult result;
    // When set, it takes precedence over result. Both are read on each query, so a test can change
    // them between runs.
    std::exception_ptr failure;
};

// Leaving out current means the dashboard saved no selection; the state then holds an empty text
// under that name.
TemplateVariable varsVariable(const QString &name, const QString &type, std::optional<QString> query,
                              std::optional<QString> current = std::nullopt)
{
    TemplateVariable v;
    v.name = name;
    v.type = type;
    v.query = std::move(query);
    v.current = std::move(current);
    return v;
}

QCoro::Task<CachedData<Dashboard>> varsServe(Dashboard dashboard, std::exception_ptr failure)
{
    // Thrown inside the coroutine, so the failure travels through the task like that of a real
    // load. The dashboard is a copy: later edits to the fixture's one show up after a reload.
    if (failure)
        std::rethrow_exception(failure);
    co_return CachedData<Dashboard>{std::move(dashboard), QDateTime::currentDateTimeUtc(), false};
}

// Builds an answer with one frame of two columns. Texts and numbers keep their kind and any other
// cell becomes null. The second column holds a single text that must not turn up among the
// options.
QueryResult varsColumn(const QList<QJsonValue> &cells)
{
    FieldValues values;
    for (const QJsonValue &cell : cells) {
        if (cell.isString())
            values.appendString(cell.toString());
        else if (cell.isDouble())
            values.appendNumber(cell.toDouble());
        else
            values.appendNull();
    }
    FieldValues second;
    second.appendString(u"ignored"_s);
    const QList<Field> fields{Field(u"name"_s, FieldType::string, values),
                              Field(u"other"_s, FieldType::string, second)};
    return QueryResult{std::nullopt, {DataFrame(fields, std::nullopt, u"var"_s)}};
}

class VariablesTest : public ::testing::Test {
protected:
    VariablesTest()
    {
        dashboard.uid = varsKey.uid;
        // One variable for each case the tests need. The sensor query reads $hostname, which is
        // not declared here but begins with the declared name host;
        // SettingAVariableReloadsOnlyTheQueryVariablesThatNameIt depends on that.
        dashboard.templating = {
            varsVariable(u"host"_s, u"custom"_s, u"h1, h2,,h3 "_s, u"h1"_s),
            varsVariable(u"sensor"_s, u"query"_s, u"SELECT s FROM t WHERE x = '$hostname'"_s, u"s1"_s),
            varsVariable(u"plain"_s, u"query"_s, u"SELECT p FROM t"_s),
            varsVariable(u"fixed"_s, u"constant"_s, std::nullopt),
            varsVariable(u"source"_s, u"datasource"_s, u"mysql"_s),
            varsVariable(u"span"_s, u"interval"_s, u"1m,5m"_s),
        };
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWith(dashboardProvider(varsKey),
                         [this](Ref) {
                             // Counts loads as they start, not as they finish. The lambda reads
                             // dashboard and dashboardFailure through this, so a test can change
                             // them and then invalidate the provider.
                             ++dashboardLoads;
                             return varsServe(dashboard, dashboardFailure);
                         }),
            overrideWithValue(siteDataSourceProvider(varsKey.slug), std::shared_ptr<DataSourceProvider>(source))});
        // The default data source is worked out from the current site, so an id has to be set
        // before any options are read.
        container->read(currentClientIdProvider.notifier()).set(varsKey.slug);
    }

    // Watches the options of `name` until they settle.
    AsyncValue<QStringList> options(const QString &name)
    {
        const auto &provider = variableOptionsProvider(VariableOptionsKey{varsKey.slug, varsKey.uid, name});
        watches.push_back(container->listen(provider, [](const AsyncValue<QStringList> &) {}));
        // An error ends the loading too, so the value returned may be a failed one; callers check
        // hasError() where they expect that.
        EXPECT_TRUE(spinUntil([&] { return !container->read(provider).isLoading(); }));
        return container->read(provider);
    }
    TemplateValues state()
    {
        // Listens before reading and keeps the subscription, so choices made through notifier()
        // are still there at the next call.
        watches.push_back(container->listen(variableStateProvider(varsKey), [](const TemplateValues &) {}));
        return container->read(variableStateProvider(varsKey));
    }
    TemplateValues loadedState()
    {
        // The state is empty until the dashboard has loaded. This needs a dashboard that loads and
        // declares at least one variable, or the wait runs out.
        EXPECT_TRUE(spinUntil([&] { return !state().isEmpty(); }));
        return state();
    }
    VariableState &notifier() { return container->read(variableStateProvider(varsKey).notifier()); }

    Dashboard dashboard;
    std::exception_ptr dashboardFailure;
    int dashboardLoads = 0;
    std::shared_ptr<VarsFakeSource> source = std::make_shared<VarsFakeSource>();
    // A deque leaves the earlier providers where they are when another is added; a growing vector
    // would move them.
    std::deque<Provider<DataSourceRef>> picks; // outlive the container
    korvo::testing::SettleOnExit settleOnExit; // before the container goes
    std::unique_ptr<ProviderContainer> container;
    std::vector<Subscription> watches;
};

} // namespace

TEST_F(VariablesTest, OptionsByVariableType)
{
    // "h1, h2,,h3 " is split at the commas, each part is trimmed and the empty one is dropped.
    EXPECT_EQ(options(u"host"_s).value(), (QStringList{u"h1"_s, u"h2"_s, u"h3"_s}));
    // A constant without a query still has one option, the empty text.
    EXPECT_EQ(options(u"fixed"_s).value(), QStringList{QString()});
    // The current site's default data source, whatever the variable's query says.
    EXPECT_EQ(options(u"source"_s).value(), QStringList{u"north"_s});
    // An interval variable gets no options, even though its query lists 1m and 5m.
    EXPECT_EQ(options(u"span"_s).value(), QStringList());
    EXPECT_TRUE(source->queries.isEmpty());

    // A name the dashboard does not declare is an error, not an empty list.
    const AsyncValue<QStringList> missing = options(u"nowhere"_s);
    ASSERT_TRUE(missing.hasError());
    EXPECT_THROW(std::rethrow_exception(missing.error()), StateError);
}

TEST_F(VariablesTest, QueryVariableRunsItsInterpolatedQueryAndKeepsTheFirstColumnsTexts)
{
    // Six cells leave four options: the null and the empty text are dropped, 3.0 is written as
    // "3", and the repeated s1 stays.
    source->result = varsColumn({u"s1"_s, QJsonValue(), 3.0, 2.5, u""_s, u"s1"_s});
    // The load comes first because a dashboard load drops names it does not declare, and hostname
    // is one of them.
    loadedState();
    notifier().setVariable(u"hostname"_s, u"h2"_s);

    EXPECT_EQ(options(u"sensor"_s).value(), (QStringList{u"s1"_s, u"3"_s, u"2.5"_s, u"s1"_s}));
    ASSERT_EQ(source->queries.size(), 1);
    const VarsQuery &sent = source->queries.first();
    EXPECT_EQ(sent.refId, u"var"_s);
    // The data source puts the values in as it writes the request.
    EXPECT_EQ(sent.rawSql, u"SELECT s FROM t WHERE x = '$hostname'"_s);
    // The query goes out with $hostname still in it, so the chosen value has to travel beside it.
    EXPECT_EQ(sent.values.value(u"hostname"_s), u"h2"_s);
    // No data-source variable has a value here: the site's default source.
    EXPECT_EQ(sent.datasource, (DataSourceRef{u"north"_s, u"mysql"_s}));

    // An answer without frames gives no options; a failing query fails them.
    source->result = QueryResult{};
    EXPECT_EQ(options(u"plain"_s).value(), QStringList());
    source->failure = std::make_exception_ptr(std::runtime_error("rejected"));
    // The sensor query reads $hostname, so a new value runs it again, this time against the
    // failing source.
    notifier().setVariable(u"hostname"_s, u"h3"_s);
    ASSERT_TRUE(spinUntil([&] { return container->read(variableOptionsProvider({u"north"_s, u"pumps"_s, u"sensor"_s})).hasError(); }));
}

TEST_F(VariablesTest, QueryVariableDataSourceChoice)
{
    const Dashboard plain = dashboard;
    Dashboard consolidated = dashboard;
    // A dashboard carrying a korvo spec takes the site's "-tsdb" source instead of the default
    // one.
    consolidated.korvo = KorvoSpec{{KorvoQuery{}}};
    Dashboard chosen = dashboard;
    // Once db has a value, that value is used as the uid in place of the site's default.
    chosen.templating.append(varsVariable(u"db"_s, u"datasource"_s, u"mysql"_s));

    const auto pick = [&](const TemplateValues &values, const Dashboard &d) {
        // queryVariableDatasource needs a Ref, which a provider body supplies. Each call adds a
        // new provider, so no earlier result is reused, and the values and dashboard are captured
        // by copy.
        picks.emplace_back(u"pick"_s, [values, d](Ref &ref) { return queryVariableDatasource(ref, values, d); });
        return container->read(picks.back());
    };
    EXPECT_EQ(pick({}, plain), (DataSourceRef{u"north"_s, u"mysql"_s}));
    EXPECT_EQ(pick({}, consolidated), (DataSourceRef{u"north-tsdb"_s, u"grafana-postgresql-datasource"_s}));
    EXPECT_EQ(pick({{u"db"_s, u"ds-9"_s}}, chosen).uid, u"ds-9"_s);

    container->read(currentClientIdProvider.notifier()).set(std::nullopt);
    runPendingTurns();
    try {
        (void)container->read(currentSiteConfigProvider);
        FAIL() << "read without a site";
    } catch (const StateError &error) {
        EXPECT_EQ(QString::fromStdString(error.what()), u"No site selected — currentSiteConfig read too early"_s);
    }
    // The same call gave north's default source above; with no site there is nothing to take a
    // default from.
    EXPECT_THROW((void)pick({}, plain), StateError);
}

TEST(VariableDependents, AQueryMentionsAVariableByPrefixOrInBraces)
{
    struct Case {
        const char16_t *query;
        bool mentions;
    };
    const Case cases[] = {
        {u"WHERE x = $hostname", true}, // a plain substring: $host matches $hostname
        {u"WHERE x = ${host}", true},
        {u"WHERE x = ${hostname}", false},
        {u"WHERE host = 1", false},
    };
    // After a bare dollar a prefix is enough, but in braces the name must be followed by the
    // closing one, so ${hostname} does not mention host. The word without a dollar does not count.
    for (const Case &c : cases)
        EXPECT_EQ(queryMentionsVariable(QString::fromUtf16(c.query), u"host"_s), c.mentions)
            << QString::fromUtf16(c.query).toStdString();
}

TEST_F(VariablesTest, SettingAVariableReloadsOnlyTheQueryVariablesThatNameIt)
{
    source->result = varsColumn({u"a"_s});
    const QString sensorQuery = dashboard.templating.at(1).query.value();
    EXPECT_EQ(options(u"sensor"_s).value(), QStringList{u"a"_s});
    EXPECT_EQ(options(u"plain"_s).value(), QStringList{u"a"_s});
    // One query each for sensor and plain, the baseline for the count below.
    ASSERT_EQ(source->queries.size(), 2);

    // The same value changes no state, so only the invalidation reruns a query:
    // the one whose query reads $hostname, not the other.
    notifier().setVariable(u"host"_s, u"h1"_s);
    ASSERT_TRUE(spinUntil([&] { return source->queries.size() == 3; }));
    // Gives an unwanted rerun of plain time to show up before the count is checked again.
    settleUntilQuiet();
    ASSERT_EQ(source->queries.size(), 3);
    EXPECT_TRUE(source->queries.last().rawSql.startsWith(u"SELECT s"_s));
}

TEST_F(VariablesTest, StateStartsFromTheSavedSelectionsAndADashboardReloadResetsIt)
{
    // Added before the first load, so the dashboard arrives with host declared twice.
    dashboard.templating.append(varsVariable(u"host"_s, u"custom"_s, u"x"_s, u"later"_s));
    const TemplateValues saved = loadedState();
    EXPECT_EQ(saved.value(u"host"_s), u"later"_s); // the later one of a name wins
    EXPECT_EQ(saved.value(u"plain"_s), QString());
    // Seven declarations, but host appears twice, so six names.
    EXPECT_EQ(saved.size(), 6);

    notifier().setVariable(u"host"_s, u"h3"_s);
    notifier().setVariable(u"new"_s, u"n"_s);
    EXPECT_EQ(state().value(u"host"_s), u"h3"_s);
    EXPECT_EQ(state().value(u"new"_s), u"n"_s);

    // The same dashboard again (a reload when connectivity changes): the
    // choices stay.
    int loads = dashboardLoads;
    container->invalidate(dashboardProvider(varsKey));
    ASSERT_TRUE(spinUntil([&] { return dashboardLoads > loads; }));
    // The counter goes up when a load starts, so the state needs these turns to take in the
    // reloaded dashboard before it is checked.
    runPendingTurns();
    EXPECT_EQ(state().value(u"host"_s), u"h3"_s);
    EXPECT_FALSE(state().contains(u"new"_s)) << "a name the dashboard does not declare is not kept over a reload";

    // Another version of it: its saved selections hold.
    dashboard.version = 8;
    loads = dashboardLoads;
    container->invalidate(dashboardProvider(varsKey));
    // Compares the whole state, so no earlier choice may be left over under any name.
    ASSERT_TRUE(spinUntil([&] { return dashboardLoads > loads && state() == saved; }));
}

TEST_F(VariablesTest, AChosenValueHoldingADollarGoesOutAsChosen)
{
    // The value of one variable names another: it is put into the query once.
    dashboard.templating = {varsVariable(u"line"_s, u"custom"_s, u"7"_s, u"7"_s),
                            varsVariable(u"tag"_s, u"custom"_s, u"PUMP$line"_s, u"PUMP1"_s),
                            varsVariable(u"point"_s, u"query"_s, u"SELECT p FROM t WHERE tag = '$tag'"_s)};
    loadedState();
    notifier().setVariable(u"tag"_s, u"PUMP$line"_s);
    (void)options(u"point"_s);
    ASSERT_FALSE(source->queries.isEmpty());
    const VarsQuery &sent = source->queries.last();
    // The fake source builds no request, so the body is made here from the query and values it
    // recorded. $tag is replaced by PUMP$line, and the $line inside that must stay as it is.
    const QByteArray body =
        queryRequestBody(sent.datasource, sent.values, {Target{u"var"_s, sent.rawSql, std::nullopt, std::nullopt}},
                         TimeRange{QDateTime::fromMSecsSinceEpoch(0), QDateTime::fromMSecsSinceEpoch(60'000), {}},
                         dashboard.templating);
    EXPECT_TRUE(body.contains("WHERE tag = 'PUMP$line'")) << body.constData();
    EXPECT_FALSE(body.contains("PUMP7"));
}

TEST_F(VariablesTest, AFailedDashboardLeavesTheStateEmptyAndFailsTheOptions)
{
    // Set before anything is read, so the very first load fails.
    dashboardFailure = std::make_exception_ptr(std::runtime_error("offline"));
    EXPECT_TRUE(options(u"host"_s).hasError());
    // The state has no error form here: a failed dashboard looks the same as one still loading.
    // That is why this test calls state() and not loadedState(), which would wait in vain.
    EXPECT_TRUE(state().isEmpty());
}
