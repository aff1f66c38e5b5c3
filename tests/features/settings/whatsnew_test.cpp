// What's new: the built-in notes, what a sign-in decides by the last seen
// release (also after a restart on the same preference store), the screen's
// state and view, and where "Continue" leaves the router.
#include "shell/signedinapp.h"

#include "core/config/configproviders.h"
#include "core/device/appversion.h"
#include "features/settings/state/whatsnew.h"
#include "features/settings/state/whatsnewscreen.h"
#include "features/settings/ui/whatsnewview.h"
#include "features/shell/state/approuterprovider.h"
#include "routing/approuter.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The tests read and write this key straight in the store, past the app's own providers, so it has
// to be spelled exactly as the app spells it. Otherwise a stored release would look to the app
// like a first run.
const QString whatsNewSeqKey = u"whats_new_last_seen_seq"_s;

// Keeps the order of the entries, so comparing the result with {86, 85} checks both which releases
// are listed and that the newest comes first.
QList<int> sequencesOf(const QList<ReleaseNoteEntry> &entries)
{
    QList<int> sequences;
    for (const ReleaseNoteEntry &entry : entries)
        sequences.append(entry.sequence);
    return sequences;
}

// A device whose preference file outlives the app: each start() is a new run
// of the app on it.
class WhatsNewDevice : public ::testing::Test {
protected:
    // Loads the file anew instead of reusing the store of the run before, so a value survives only
    // if it really reached the file. The caller owns the container and ends the run by resetting
    // it. The member `store` then belongs to the latest run, and that is the one the assertions
    // look at.
    std::unique_ptr<ProviderContainer> start()
    {
        store = PreferenceStore::load(dir.filePath(u"prefs.ini"_s));
        return std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(preferencesProvider, store),
            overrideWithValue(appVersionProvider, u"2.3.0 (86)"_s),
        });
    }
    // Written to the file as an earlier run left it.
    void storeSeen(std::optional<qint64> sequence)
    {
        // A store of its own that lives only for this call. Call this before start(), which reads
        // the file once while it builds the run. Without a sequence the key is removed, because a
        // first run means an absent key and not a zero, and because an earlier step may have left
        // a value in the same file.
        const std::unique_ptr<PreferenceStore> earlier = PreferenceStore::load(dir.filePath(u"prefs.ini"_s));
        if (sequence)
            earlier->setInt(whatsNewSeqKey, *sequence);
        else
            earlier->remove(whatsNewSeqKey);
    }
    // What a sign-in does now; the locations it pushed.
    static QStringList signIn(ProviderContainer &container, bool expectShown)
    {
        // The callback takes the place of a router: it only notes the location, so the decision
        // can be tested without any navigation. Both halves are checked, the returned flag here
        // and the pushed locations by the caller.
        QStringList pushed;
        EXPECT_EQ(maybeShowWhatsNew(container, [&](const QString &location) { pushed.append(location); }),
                  expectShown);
        return pushed;
    }

    // GoogleTest builds a new fixture for each test, so tests share no file, while all runs
    // started within one test do. It is declared before the store and therefore destroyed after
    // it.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> store;
};

} // namespace

// Reduces the whole list to one string of "sequence date line-count" groups, so a release that is
// missing, added, moved or redated shows up in a single comparison. Adding a release means
// extending the string and raising the counts below.
TEST(WhatsNewNotes, EightySixReleasesWithTheirDatesAndLines)
{
    const QList<ReleaseNoteEntry> &notes = builtInReleaseNotes();
    // Sequence, date and number of lines of each release, as released.
    const QString expected = u"1 2026-10-07 6; 2 2026-10-07 1; 3 2026-10-09 1; 4 2026-10-10 1; 5 2026-10-10 3; "
                             "6 2026-10-10 1; 7 2026-10-10 3; 8 2026-10-10 1; 9 2026-10-12 1; 10 2026-10-12 1; "
                             "11 2026-10-12 1; 12 2026-10-17 4; 13 2026-10-17 10; 14 2026-10-18 1; 15 2026-10-19 1; "
                             "16 2026-10-19 2; 17 2026-10-19 1; 18 2026-10-19 1; 19 2026-10-19 1; 20 2026-10-19 1; "
                             "21 2026-10-19 1; 22 2026-10-19 1; 23 2026-10-19 25; 24 2026-10-19 9; 25 2026-10-19 1; "
                             "26 2026-10-19 1; 27 2026-10-19 1; 28 2026-10-19 1; 29 2026-10-19 1; 30 2026-10-19 1; "
                             "31 2026-10-19 1; 32 2026-10-20 1; 33 2026-10-20 1; 34 2026-10-20 1; 35 2026-10-20 1; "
                             "36 2026-10-20 1; 37 2026-10-20 1; 38 2026-10-20 1; 39 2026-10-20 1; 40 2026-10-20 1; "
                             "41 2026-10-20 1; 42 2026-10-20 1; 43 2026-10-20 1; 44 2026-10-20 1; 45 2026-10-20 1; "
                             "46 2026-10-20 1; 47 2026-10-20 1; 48 2026-10-20 1; 49 2026-10-20 1; 50 2026-10-20 1; "
                             "51 2026-10-20 1; 52 2026-10-20 1; 53 2026-10-20 4; 54 2026-10-20 1; 55 2026-10-20 1; "
                             "56 2026-10-20 1; 57 2026-10-20 1; 58 2026-10-20 1; 59 2026-10-20 1; 60 2026-10-20 1; "
                             "61 2026-10-20 1; 62 2026-10-20 1; 63 2026-10-20 1; 64 2026-10-20 1; 65 2026-10-20 1; "
                             "66 2026-10-20 1; 67 2026-10-20 1; 68 2026-10-20 1; 69 2026-10-20 2; 70 2026-10-20 1; "
                             "71 2026-10-20 1; 72 2026-10-20 1; 73 2026-10-20 1; 74 2026-10-20 2; 75 2026-10-20 1; "
                             "76 2026-10-20 1; 77 2026-10-20 2; 78 2026-10-21 1; 79 2026-10-22 2; 80 2026-10-22 1; "
                             "81 2026-10-22 1; 82 2026-10-22 1; 83 2026-10-22 1; 84 2026-10-22 1; 85 2026-10-26 1; "
                             "86 2026-10-27 1"_s;
    QStringList shape;
    qsizetype lines = 0;
    for (const ReleaseNoteEntry &entry : notes) {
        // Each arg() fills the lowest place marker still left, so the three calls must stay in
        // this order. Release 23 becomes "23 2026-10-19 25".
        shape.append(u"%1 %2 %3"_s.arg(entry.sequence).arg(entry.date).arg(entry.lines.size()));
        lines += entry.lines.size();
        // The date is kept as text, so matching the expected string says nothing about whether it
        // is a real calendar day. Parsing it does.
        EXPECT_TRUE(QDate::fromString(entry.date, Qt::ISODate).isValid()) << entry.sequence;
        for (const QString &line : entry.lines) {
            EXPECT_FALSE(line.trimmed().isEmpty()) << entry.sequence;
            // Compared with its trimmed self, a line with a stray space at either end fails, even
            // though the line counts would not notice it.
            EXPECT_EQ(line, line.trimmed()) << entry.sequence;
        }
    }
    EXPECT_EQ(shape.join(u"; "_s), expected);
    EXPECT_EQ(notes.size(), 86);
    // The sum of the third numbers above: 86 releases with at least one line each, plus 61 further
    // lines in the longer ones.
    EXPECT_EQ(lines, 147);

    // The texts that were given word for word.
    ASSERT_EQ(notes.size(), 86);
    // Positions count from 0 and sequences from 1, so at(1) is release 2 and at(85) is release 86.
    // The size is asserted once more just before, this time fatally, because at() must not be
    // called past the end.
    EXPECT_EQ(notes.at(1).lines,
              QStringList{u"After every update, the app shows you what changed — once, right after it installs."_s});
    EXPECT_TRUE(notes.at(0).lines.at(0).startsWith(u"Push notifications are set up properly on first launch. Settings › Notifications"_s));
    EXPECT_EQ(notes.at(2).lines.at(0),
              u"Forgot your password? Tap \"Forgot password?\" on the sign-in screen and we will email you a link. The link "
              "opens straight to choosing a new password, and you are signed in as soon as it is set."_s);
    EXPECT_TRUE(notes.at(3).lines.at(0).endsWith(u"when they tap \"Forgot password?\"."_s));
    EXPECT_EQ(notes.at(85).lines,
              QStringList{u"On the Alerts page, the timeline's range buttons (6h to 1y) sit side by side again instead "
                          "of stacking down the card."_s});
}

// The last seen release on this device, and what each sign-in does with it.
TEST_F(WhatsNewDevice, EachSignInDecidesByTheLastSeenRelease)
{
    // One row per starting point: what the file holds before the sign-in, whether the screen is
    // pushed, which releases are listed, and what the store holds afterwards. With 84 stored, the
    // releases above it are 86 and 85, and the stored value is still 84 once the screen has been
    // pushed.
    const struct {
        std::optional<qint64> stored;
        bool shown;
        QList<int> listed;
        std::optional<qint64> after;
    } table[] = {
        {std::nullopt, false, {}, 86}, // a first run records and shows nothing
        {84, true, {86, 85}, 84},      // shown, newest first; recorded only by "Continue"
        {85, true, {86}, 85},
        {86, false, {}, 86},
        {90, false, {}, 90}, // an older build: left as it is
    };
    for (const auto &row : table) {
        // The trace prints -1 for the row that has nothing stored.
        SCOPED_TRACE(row.stored.value_or(-1));
        // The value has to be in the file before start() loads it. All rows use the same file, so
        // this also overwrites what the previous row left there.
        storeSeen(row.stored);
        auto container = start();
        const QStringList pushed = signIn(*container, row.shown);
        EXPECT_EQ(pushed, row.shown ? QStringList{u"/whats-new"_s} : QStringList{});
        EXPECT_EQ(sequencesOf(container->read(unseenReleaseNotesProvider)), row.listed);
        // The state is read even when nothing was pushed; it then holds an empty list and is
        // neither loading nor an error. The assertion below guards the dereference after it.
        const WhatsNewScreenState state = container->read(whatsNewScreenStateProvider);
        ASSERT_TRUE(state.notes.hasValue());
        EXPECT_EQ(sequencesOf(*state.notes.valueOrNull()), row.listed);
        EXPECT_EQ(store->getInt(whatsNewSeqKey), row.after);
    }
}

TEST_F(WhatsNewDevice, ContinueIsRememberedAcrossARestart)
{
    storeSeen(84);
    auto container = start();
    EXPECT_EQ(signIn(*container, true), QStringList{u"/whats-new"_s});
    // With no router the release is still recorded and only the navigation is left out, so this
    // test can look at the record alone.
    continueFromWhatsNew(*container, nullptr);
    EXPECT_EQ(container->read(lastSeenReleaseSeqProvider), 86);
    EXPECT_TRUE(container->read(unseenReleaseNotesProvider).isEmpty());
    // Ends the first run before the second one loads the file, as closing the app would.
    container.reset();

    auto restarted = start();
    EXPECT_EQ(restarted->read(lastSeenReleaseSeqProvider), 86) << "read back from the file";
    EXPECT_EQ(signIn(*restarted, false), QStringList{});

    // A first run's record is read back the same way.
    restarted.reset();
    // The first half left 86 in the file. Removing it makes the next start a true first run, which
    // records 86 without showing the screen.
    storeSeen(std::nullopt);
    auto firstRun = start();
    EXPECT_EQ(signIn(*firstRun, false), QStringList{});
    firstRun.reset();
    EXPECT_EQ(start()->read(lastSeenReleaseSeqProvider), 86);
}

TEST(WhatsNewScreenView, VersionLineRowsAndReadingWidth)
{
    // Newest first, as the screen receives them. Release 85 has two lines, so the rows can show
    // that a divider belongs to the first line of a release and not to every line.
    const QList<ReleaseNoteEntry> unseen{{86, u"2026-10-27"_s, {u"a"_s}},
                                         {85, u"2026-10-26"_s, {u"b"_s, u"c"_s}},
                                         {84, u"2026-10-22"_s, {u"d"_s}}};
    // Only a version with visible text gives a version line. While it is loading, when it is blank
    // and when it failed, the line is empty and the app's name does not stand there alone.
    const struct {
        AsyncValue<QString> version;
        QString line;
    } versions[] = {
        {AsyncValue<QString>::loading(), {}},
        {AsyncValue<QString>::data(u"2.3.0 (86)"_s), u"Fernlo 2.3.0 (86)"_s},
        {AsyncValue<QString>::data(u"  "_s), {}},
        {AsyncValue<QString>::error(std::make_exception_ptr(std::runtime_error("no version"))), {}},
    };
    for (const auto &row : versions)
        EXPECT_EQ(whatsNewScreenState(unseen, row.version).versionLine, row.line);

    const WhatsNewScreenState state = whatsNewScreenState(unseen, AsyncValue<QString>::data(u"2.3.0"_s));
    // The column is the width less a gutter on both sides, at most 720 and never below 0. At 600
    // that is 600 - 2 * 24 = 552, at 900 the 852 left over are cut to 720, and at width 0 the
    // result stays 0. 599 and 600 sit on either side of the step from 16 to 24.
    const struct {
        double width, gutter, column;
    } widths[] = {{360, 16, 328}, {599, 16, 567}, {600, 24, 552}, {900, 24, 720}, {1300, 32, 720}, {0, 16, 0}};
    for (const auto &row : widths) {
        SCOPED_TRACE(row.width);
        const WhatsNewView view = WhatsNewView::of(state, row.width);
        EXPECT_EQ(view.gutter, row.gutter);
        EXPECT_EQ(view.columnWidth, row.column);
    }
    const WhatsNewView view = WhatsNewView::of(state, 900);
    EXPECT_EQ(view.title, u"What's new"_s);
    EXPECT_EQ(view.versionLine, u"Fernlo 2.3.0"_s);
    EXPECT_EQ(view.continueLabel, u"Continue"_s);
    const QString bullet = u"•"_s;
    // The flag is true where a new release begins, except on the very first line: b and d open
    // releases 85 and 84, c continues 85, and a has nothing above it to be divided from.
    const QList<WhatsNewLine> expected{
        {bullet, u"a"_s, false, 86}, {bullet, u"b"_s, true, 85}, {bullet, u"c"_s, false, 85}, {bullet, u"d"_s, true, 84}};
    EXPECT_EQ(view.lines, expected);
}

// "Continue" on the running app's router: back to what was under the
// screen, to "/" when nothing was, and nowhere once the screen has gone.
TEST(WhatsNewContinue, LeavesTheScreenOnlyWhileItShows)
{
    korvo::testing::SignedInApp app;
    ProviderContainer &c = *app.container;
    app.preferences->setInt(whatsNewSeqKey, 84);
    (void)korvo::testing::settleUntilQuiet();
    const std::shared_ptr<routing::AppRouter> router = c.read(appRouterProvider);
    (void)korvo::testing::settleUntilQuiet();

    // go() leaves nothing under the screen, which the assertion on canPop() confirms, so
    // "Continue" has to choose a destination itself.
    router->go(u"/whats-new"_s);
    ASSERT_EQ(router->location(), u"/whats-new"_s);
    ASSERT_FALSE(router->canPop());
    continueFromWhatsNew(c, router.get());
    EXPECT_EQ(router->location(), u"/"_s) << "nothing to pop";
    EXPECT_EQ(app.preferences->getInt(whatsNewSeqKey), 86);

    router->go(u"/alerts"_s);
    // push() keeps /alerts underneath, so here "Continue" has something to return to.
    router->push(u"/whats-new"_s);
    ASSERT_EQ(router->location(), u"/whats-new"_s);
    continueFromWhatsNew(c, router.get());
    EXPECT_EQ(router->location(), u"/alerts"_s) << "popped back";

    router->push(u"/whats-new"_s);
    // go() replaces the pushed screen while its "Continue" could still arrive late. The call must
    // then leave the router alone, or the user would be moved off the page just opened.
    router->go(u"/settings"_s);
    continueFromWhatsNew(c, router.get());
    EXPECT_EQ(router->location(), u"/settings"_s) << "the screen had already gone";
}
