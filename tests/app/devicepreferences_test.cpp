// The device's preferences, all six through one table: defaults, stored
// values that cannot be read, setters, a restart of the app on the same file;
// and the version text.
#include "core/config/buildsettings.h"
#include "core/config/configproviders.h"
#include "core/device/appversion.h"
#include "core/deviceprefs/hapticsenabled.h"
#include "core/errors/reporterror.h"
#include "core/log/applog.h"
#include "core/log/logprovider.h"
#include "data/dashboardprefs/dashboardprefs.h"
#include "entry/bootstrap.h"
#include "features/settings/state/reducemotion.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/appearance/wallmountpref.h"

#include "clock/virtualclock.h"
#include "errors/recordingreporter.h"
#include "settle/settle.h"
#include "storage/memorysecurestore.h"

#include <korvo/channel/channels.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace korvo;
using namespace korvo::channel;
using namespace Qt::StringLiterals;

namespace {

QString flagText(bool on)
{
    return on ? u"true"_s : u"false"_s;
}

// One preference, its values written as they are stored ("dark", "true").
struct Pref {
    // The name of the entry in the preference store, used to write and read it without going
    // through the providers.
    QString key;
    bool named = false; // a text key holding a name; else a flag
    QString fallback;   // the value with nothing stored
    QString other;      // a value that is not the default
    // These three functions hide the provider's value type behind text, so one loop can treat enum
    // and bool preferences alike.
    std::function<QString(ProviderContainer &)> read;
    std::function<Subscription(ProviderContainer &, std::function<void(const QString &)>)> listen;
    std::function<void(ProviderContainer &, const QString &)> set;
};

template<typename P, typename Text>
Pref pref(const QString &key, bool named, const QString &fallback, const QString &other, const P &provider, Text text,
          std::function<void(ProviderContainer &, const QString &)> set)
{
    // Builds a table row from a provider and `text`, which turns its value into the stored form.
    // The provider is captured by address and must outlive the row. The setter is passed in
    // separately because turning text back into a value differs by type.
    return Pref{key,
                named,
                fallback,
                other,
                [&provider, text](ProviderContainer &c) { return text(c.read(provider)); },
                [&provider, text](ProviderContainer &c, std::function<void(const QString &)> seen) {
                    // The parameter is generic because the value may be an enum or a bool; `text`
                    // turns either into a string for the watcher.
                    return c.listen(provider, [text, seen](const auto &value) { seen(text(value)); });
                },
                std::move(set)};
}

template<typename P>
Pref flag(const QString &key, bool fallback, const P &provider)
{
    // The non-default value is the negated default, so "dashboard_fill" gets "true" as fallback
    // and "false" as other. The setter takes "true" as on and other text as off.
    return pref(key, false, flagText(fallback), flagText(!fallback), provider, &flagText,
                [&provider](ProviderContainer &c, const QString &value) { c.read(provider.notifier()).isEnabled(value == u"true"); });
}

const std::vector<Pref> &prefs()
{
    // Built once and shared. Tests tell rows apart by address (&p == &bad), which works only while
    // every call returns this same vector.
    static const std::vector<Pref> all = {
        pref(u"appearance_mode"_s, true, u"dark"_s, u"highContrast"_s, appearanceModeProvider, &appearanceModeName,
             [](ProviderContainer &c, const QString &name) {
                 c.read(appearanceModeProvider.notifier()).mode(appearanceModeFromName(name));
             }),
        pref(u"dashboard_density"_s, true, u"auto"_s, u"comfortable"_s, dashboardDensityPrefProvider,
             &dashboardDensityPrefName,
             [](ProviderContainer &c, const QString &name) {
                 c.read(dashboardDensityPrefProvider.notifier()).pref(dashboardDensityPrefFromName(name));
             }),
        flag(u"dashboard_fill"_s, true, dashboardFillPrefProvider),
        flag(u"reduce_motion"_s, false, reduceMotionProvider),
        flag(u"haptics_enabled"_s, true, hapticsEnabledProvider),
        flag(u"wall_mount_display"_s, false, wallMountPrefProvider),
    };
    return all;
}

void store(PreferenceStore &to, const Pref &p, const QString &value)
{
    // Writes to the store directly, without a provider or its setter, the way an earlier run would
    // have left the value.
    if (p.named)
        to.setString(p.key, value);
    else
        to.setBool(p.key, value == u"true");
}

// What the store holds for the key, in the same form; empty when it holds
// nothing of the key's type.
QString stored(const PreferenceStore &from, const Pref &p)
{
    if (p.named)
        return from.getString(p.key).value_or(QString());
    const std::optional<bool> on = from.getBool(p.key);
    // An absent flag must not look like "false", so it becomes an empty string.
    return on ? flagText(*on) : QString();
}

QStringList warnings(const AppLog &log)
{
    QStringList out;
    for (const LogRecord &r : log.history()) {
        // Lower and higher levels are left out, so tests can count warnings whatever else is
        // logged.
        if (r.level == LogLevel::Warning)
            out.append(r.message);
    }
    return out;
}

class DevicePreferences : public ::testing::Test {
protected:
    std::unique_ptr<ProviderContainer> make(std::shared_ptr<PreferenceStore> preferences)
    {
        // Only the store and the log are replaced. The log is the fixture's own, so warnings
        // raised while a provider reads can be inspected afterwards.
        return std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(preferencesProvider, std::move(preferences)), overrideWithValue(logProvider, log)});
    }
    // Lets work still queued after a test finish while the folder and the log exist.
    void TearDown() override { korvo::testing::settleUntilQuiet(); }

    QTemporaryDir dir;
    std::shared_ptr<AppLog> log = std::make_shared<AppLog>();
};

} // namespace

TEST_F(DevicePreferences, NothingStoredGivesTheDefaultsQuietly)
{
    auto container = make(std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s)));
    for (const Pref &p : prefs())
        EXPECT_EQ(p.read(*container), p.fallback) << p.key.toStdString();
    EXPECT_FALSE(container->read(wallMountActiveProvider));
    // Follows from the default of "appearance_mode", which is "dark".
    EXPECT_EQ(container->read(resolvedAppearanceProvider), AppearanceMode::dark);
    EXPECT_TRUE(warnings(*log).isEmpty()) << warnings(*log).join(u'\n').toStdString();
}

// Each unreadable value sits in a store beside readable values of every other
// key, as it would after a restart (a fresh store on the written file).
TEST_F(DevicePreferences, AnUnreadableValueReadsAsTheDefaultAndIsLoggedOncePerKey)
{
    using Write = std::function<void(PreferenceStore &, const Pref &)>;
    const auto text = [](const QString &value) {
        return Write([value](PreferenceStore &s, const Pref &p) { s.setString(p.key, value); });
    };
    // One way of spoiling an entry; `what` names it in a failure message.
    struct Bad {
        const char *what;
        Write write;
    };
    const auto fromOther = [](QString (*change)(const QString &), const char *what) {
        // Spoils the non-default name rather than the default one. If "HIGHCONTRAST" were
        // accepted, the preference would read as "highContrast" instead of its fallback "dark",
        // and the test would notice.
        return Bad{what, [change](PreferenceStore &s, const Pref &p) { s.setString(p.key, change(p.other)); }};
    };
    // For "comfortable" the first four give "COMFORTABLE", "Comfortable", "comfortabl" and
    // "comfortable " with a trailing blank: names have to match exactly, in case and length.
    const std::vector<Bad> namedCases = {
        fromOther([](const QString &n) { return n.toUpper(); }, "upper-cased name"),
        fromOther([](const QString &n) { return n.at(0).toUpper() + n.mid(1); }, "capitalised name"),
        fromOther([](const QString &n) { return n.chopped(1); }, "misspelt name"),
        fromOther([](const QString &n) { return n + u' '; }, "name with a blank"),
        {"empty text", text(QString())},
        {"unknown name", text(u"sepia"_s)},
        {"a flag", [](PreferenceStore &s, const Pref &p) { s.setBool(p.key, true); }},
        {"a number", [](PreferenceStore &s, const Pref &p) { s.setInt(p.key, 2); }},
        {"a list", [](PreferenceStore &s, const Pref &p) { s.setStringList(p.key, {p.other, p.other}); }},
    };
    // A value check alone can miss a lenient reader here: "TRUE" accepted as true equals the
    // default of "haptics_enabled". The demand for exactly one warning catches that.
    const std::vector<Bad> flagCases = {
        {"upper-cased", text(u"TRUE"_s)},
        {"capitalised", text(u"False"_s)},
        {"a word", text(u"yes"_s)},
        {"empty text", text(QString())},
        {"a number", [](PreferenceStore &s, const Pref &p) { s.setInt(p.key, 1); }},
        {"a fraction", [](PreferenceStore &s, const Pref &p) { s.setDouble(p.key, 0.5); }},
        {"a list", [](PreferenceStore &s, const Pref &p) { s.setStringList(p.key, {u"true"_s, u"false"_s}); }},
    };

    // A new file per case keeps entries of one case out of the next. Two named rows with 9 cases
    // and four flags with 7 make 46 files.
    int file = 0;
    for (const Pref &bad : prefs()) {
        for (const Bad &c : bad.named ? namedCases : flagCases) {
            SCOPED_TRACE(bad.key.toStdString() + ": " + c.what);
            const QString path = dir.filePath(u"prefs-%1.ini"_s.arg(++file));
            {
                // The writer lives in its own block and is gone before the file is opened again,
                // so the values must have passed through the disk.
                PreferenceStore writer(path);
                for (const Pref &p : prefs()) {
                    // The other keys get non-default values, so a reader that fell back to
                    // defaults for the whole file because of one bad entry would fail.
                    if (&p != &bad)
                        store(writer, p, p.other);
                }
                c.write(writer, bad);
            }
            // Earlier cases have already warned about the same key. Expecting one warning again
            // means that the memory behind "once per key" must not outlast a case.
            log->clear();
            const auto preferences = std::make_shared<PreferenceStore>(path);
            // Read as text to know what must not turn up in the log; it stays empty where the
            // store has no text to give for the entry.
            const QString raw = preferences->getString(bad.key).value_or(QString());
            auto container = make(preferences);
            for (const Pref &p : prefs())
                EXPECT_EQ(p.read(*container), &p == &bad ? bad.fallback : p.other) << p.key.toStdString();
            const QStringList logged = warnings(*log);
            // All six preferences have been read by now, so a single warning also shows that the
            // five good entries raised none.
            ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
            EXPECT_TRUE(logged.first().contains(bad.key)) << logged.first().toStdString();
            // contains() is true for an empty string, so the check would fail without cause when
            // there is no raw text.
            if (!raw.isEmpty()) {
                EXPECT_FALSE(logged.first().contains(raw)) << "the stored value is never logged";
            }

            // Nobody watched: the providers went, and read the store again.
            korvo::testing::settleUntilQuiet();
            EXPECT_EQ(bad.read(*container), bad.fallback);
            // The log was not cleared since the first read, so the count covers both reads.
            EXPECT_EQ(warnings(*log).size(), 1) << "warned again in the same run";
        }
    }
}

// Watchers see the new value within the setter, before the store is written;
// the store holds it once the setter returns, and a store that cannot write
// keeps the new value for the run, unreported.
TEST_F(DevicePreferences, SettersPublishAtOnceThenStore)
{
    korvo::testing::RecordingReporter reporter;
    installErrorReporter(&reporter);
    // A plain file stands where the second store's path needs a folder, so
    // "not-a-folder/prefs.ini" cannot be created and writes to it fail.
    QFile blocker(dir.filePath(u"not-a-folder"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto good = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    const auto broken = std::make_shared<PreferenceStore>(dir.filePath(u"not-a-folder/prefs.ini"_s));

    for (const auto &preferences : {good, broken}) {
        auto container = make(preferences);
        for (const Pref &p : prefs()) {
            SCOPED_TRACE(p.key.toStdString() + (preferences == good ? "" : " (failing writes)"));
            QStringList seen;
            QStringList storedWhenSeen;
            // Declared after the two lists its callback fills by reference, so it is destroyed
            // before them.
            const Subscription watching = p.listen(*container, [&](const QString &value) {
                seen.append(value);
                storedWhenSeen.append(stored(*preferences, p));
            });
            ASSERT_EQ(p.read(*container), p.fallback);
            p.set(*container, p.other);
            // One entry means that subscribing did not report the current value and that the
            // setter published exactly once.
            EXPECT_EQ(seen, QStringList{p.other});
            EXPECT_EQ(p.read(*container), p.other);
            if (preferences == good) {
                // A list holding one empty string: the watcher ran once, and at that moment the
                // key was not stored yet.
                EXPECT_EQ(storedWhenSeen, QStringList{QString()});
                // Opens a second store on the same file, since the first could answer from memory
                // without having written.
                EXPECT_EQ(stored(PreferenceStore(dir.filePath(u"prefs.ini"_s)), p), p.other) << "on disk at once";
            }
        }
    }
    // Gives late failure reports the chance to arrive before the reporter is checked. It is then
    // uninstalled, being a local of this test.
    korvo::testing::settleUntilQuiet();
    EXPECT_TRUE(reporter.contexts().isEmpty()) << reporter.contexts().join(u", "_s).toStdString();
    installErrorReporter(nullptr);
}

// Start-up twice on one preference file, as the app does across a restart.
TEST_F(DevicePreferences, TheAppReadsEveryPreferenceBackAfterARestart)
{
    korvo::testing::RecordingReporter reporter;
    installErrorReporter(&reporter);
    ChannelHub hub;
    MethodChannel methods{hub.hostSide(), "korvo/wns"};
    methods.setCallHandler([](const MethodCall &, MethodResponder r) { r.success(stringMap({{"supported", Value(false)}})); });
    // The clock, the hub and the secure store are shared by both runs, as what surrounds the app
    // outlives a restart; the app itself is made anew inside `run`.
    korvo::testing::VirtualClock clock;
    const auto secure = std::make_shared<korvo::testing::MemorySecureStore>();
    const auto run = [&](const std::function<void(ProviderContainer &)> &body) {
        StartedApp app;
        StartupServices services;
        services.messenger = &hub.appSide();
        services.timers = &clock;
        services.secureStore = secure;
        // Nothing in the test creates the folder "app", so the second run can find the values only
        // if the app's side made it.
        services.preferencesPath = dir.filePath(u"app/preferences.ini"_s);
        auto started = Future<void>::fromTask(bootstrap(services, app));
        // Inside a lambda a failed ASSERT leaves just the lambda, so the test would go on with the
        // next run.
        ASSERT_TRUE(started.isSettled());
        (void)started.value();
        body(*app.container);
        EXPECT_TRUE(warnings(*app.log).isEmpty()) << warnings(*app.log).join(u'\n').toStdString();
        // Start-up installs a reporter of its own, so the test's is put back before the app is
        // taken down and failures during that are recorded too.
        installErrorReporter(&reporter);
        // Dropped before settling, so work set off by its end runs while the rest of `app` still
        // exists.
        app.container.reset();
        korvo::testing::settleUntilQuiet();
    };

    // The first run finds nothing stored and changes all six preferences; the second starts from
    // the same file and must find the changes.
    run([](ProviderContainer &c) {
        for (const Pref &p : prefs()) {
            EXPECT_EQ(p.read(c), p.fallback) << p.key.toStdString();
            p.set(c, p.other);
        }
    });
    run([](ProviderContainer &c) {
        for (const Pref &p : prefs())
            EXPECT_EQ(p.read(c), p.other) << p.key.toStdString();
        // A high-contrast appearance keeps the board off, preference on or not.
        EXPECT_FALSE(c.read(wallMountActiveProvider));
    });
    EXPECT_TRUE(reporter.contexts().isEmpty()) << reporter.contexts().join(u", "_s).toStdString();
    installErrorReporter(nullptr);
}

TEST(AppVersion, TheVersionThenTheBuildNumberInParentheses)
{
    const struct {
        QString version;
        QString build;
        QString text;
    } table[] = {
        {u"2.4.1"_s, QString(), u"2.4.1"_s},
        {u"2.4.1"_s, u"318"_s, u"2.4.1 (318)"_s},
        {u"2.4.1"_s, u"2024.11.3-rc1"_s, u"2.4.1 (2024.11.3-rc1)"_s},
    };
    for (const auto &row : table)
        EXPECT_EQ(appVersionText(row.version, row.build), row.text) << row.build.toStdString();

    // This build's, from what the build was given.
    ProviderContainer container;
    // The version arrives through a future, which is given time to settle before its value is
    // read.
    const Future<QString> version = container.read(appVersionProvider.future());
    korvo::testing::settleUntilQuiet();
    ASSERT_TRUE(version.isSettled());
    const QString expected = appVersionText(QString::fromUtf8(build::version), QString::fromUtf8(build::buildNumber));
    EXPECT_EQ(version.value(), expected);
    EXPECT_TRUE(version.value().startsWith(QString::fromUtf8(build::version)));
    // startsWith() holds for an empty prefix, so the check before this one means something only if
    // the version is not empty.
    EXPECT_FALSE(QString::fromUtf8(build::version).isEmpty());
}
