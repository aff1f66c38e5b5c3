// The screen view-model base over a real container: one rebuild a turn
// however many inputs and providers change, the keyed member followed when
// its input changes (the old one let go), a build that throws shown as a
// failure, and nothing once the view model is gone; inside a hidden page,
// listeners and the screen's rebuild wait for the page to show.
#include "ui/viewmodel/screenviewmodel.h"

#include "ui/viewmodel/pagescope.h"

#include "core/errors/reporterror.h"
#include "core/kernel/nextturn.h"
#include "core/kernel/providers.h"
#include "errors/recordingreporter.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

using List = AsyncValue<QStringList>;

// What a screen loads, one per key, set by the test.
class Source : public Notifier<List> {
public:
    explicit Source(QString key)
        : m_key(std::move(key))
    {
    }
    List build() override { return List::loading(); }
    void set(List value) { setState(std::move(value)); }

private:
    QString m_key;
};

struct TestState {
    QString key;
    List list;
    bool operator==(const TestState &) const = default;
};

struct Counts {
    std::map<QString, int> builds;
    std::map<QString, int> disposals;
    int applied = 0;
    TestState last;
};

// The providers of one test: the sources and the screen's state over them.
struct Providers {
    explicit Providers(Counts &counts)
        : state(family<QString>(u"testScreenState"_s, [this, &counts](Ref &ref, const QString &key) {
            ++counts.builds[key];
            ref.onRemoved([&counts, key] { ++counts.disposals[key]; });
            List list = ref.watch(source(key));
            if (list.hasValue() && list.value() == QStringList{u"throw"_s})
                throw std::runtime_error("bad state");
            return TestState{key, std::move(list)};
        }))
    {
    }
    const Family<NotifierProvider<Source>, QString> source = notifierFamily<Source, QString>(u"testSource"_s);
    const Family<Provider<TestState>, QString> state;
};

class TestScreen : public ScreenViewModel {
public:
    TestScreen(const Providers &providers, Counts &counts)
    {
        watchState([this, &providers]() -> const auto & { return providers.state(m_key); },
                   [this, &counts](const TestState &state) {
                       ++counts.applied;
                       counts.last = state;
                       return statusOf(state.list, &QStringList::isEmpty);
                   },
                   [](std::exception_ptr error) { return u"sorry: "_s + describeError(error); });
    }
    void setKey(const QString &key)
    {
        m_key = key;
        inputChanged();
    }

private:
    QString m_key = u"a"_s;
};

class ScreenViewModelTest : public ::testing::Test {
protected:
    void set(const QString &key, List value) { container.read(providers.source(key).notifier()).set(std::move(value)); }
    void attach()
    {
        screen = std::make_unique<TestScreen>(providers, counts);
        changed = std::make_unique<QSignalSpy>(screen.get(), &ScreenViewModel::changed);
        screen->attachTo(container);
    }
    static void turns() { (void)runPendingTurns(); }

    Counts counts;
    Providers providers{counts};
    ProviderContainer container;
    std::unique_ptr<TestScreen> screen;
    std::unique_ptr<QSignalSpy> changed;
};

} // namespace

TEST_F(ScreenViewModelTest, OneRebuildATurnHoweverManyChanges)
{
    attach();
    // The first state at once.
    EXPECT_EQ(counts.applied, 1);
    EXPECT_EQ(changed->count(), 1);
    EXPECT_EQ(screen->status().phase, ScreenPhase::loading);

    // In one turn: the input twice (back where it was) and the source three times.
    screen->setKey(u"b"_s);
    set(u"a"_s, List::data({u"x"_s}));
    screen->setKey(u"a"_s);
    set(u"a"_s, List::data({u"x"_s, u"y"_s}));
    set(u"a"_s, List::data({u"x"_s, u"y"_s, u"z"_s}));
    EXPECT_EQ(counts.applied, 1);
    turns();
    EXPECT_EQ(counts.applied, 2);
    EXPECT_EQ(changed->count(), 2);
    EXPECT_EQ(counts.last.list.value().size(), 3);
    EXPECT_EQ(screen->status().phase, ScreenPhase::ready);

    // The input first: the rebuild then reads the state before the
    // container's turn rebuilt it, and the change it sees so costs no second
    // rebuild.
    screen->setKey(u"a"_s);
    set(u"a"_s, List::data({}));
    turns();
    EXPECT_EQ(counts.applied, 3);
    EXPECT_EQ(screen->status(), (ScreenStatus{ScreenPhase::empty, {}, false, true}));
    turns();
    EXPECT_EQ(counts.applied, 3);
    EXPECT_EQ(changed->count(), 3);
}

TEST_F(ScreenViewModelTest, FollowsTheKeyedMemberAndLetsTheOldOneGo)
{
    attach();
    set(u"a"_s, List::data({u"from a"_s}));
    turns();
    ASSERT_EQ(counts.last.key, u"a"_s);

    screen->setKey(u"b"_s);
    turns();
    EXPECT_EQ(counts.last.key, u"b"_s);
    EXPECT_EQ(screen->status().phase, ScreenPhase::loading);
    EXPECT_EQ(counts.disposals[u"a"_s], 1);
    set(u"b"_s, List::data({u"from b"_s}));
    turns();
    EXPECT_EQ(counts.last.list.value(), QStringList{u"from b"_s});

    // The old key's state no longer rebuilds the screen; the new one's does.
    const int applied = counts.applied;
    set(u"a"_s, List::data({u"a again"_s}));
    turns();
    EXPECT_EQ(counts.applied, applied);
    set(u"b"_s, List::errorAfter(List::data({u"from b"_s}), std::make_exception_ptr(std::runtime_error("down"))));
    turns();
    EXPECT_EQ(counts.applied, applied + 1);
    EXPECT_EQ(screen->status(), (ScreenStatus{ScreenPhase::ready, u"sorry: down"_s, true, false}));
}

TEST_F(ScreenViewModelTest, ABuildThatThrowsShowsAsFailedAndIsReported)
{
    korvo::testing::RecordingReporter reporter;
    attach();
    set(u"a"_s, List::data({u"throw"_s}));
    turns();
    EXPECT_EQ(screen->status().phase, ScreenPhase::failed);
    EXPECT_EQ(screen->status().errorText, u"sorry: bad state"_s);
    EXPECT_EQ(reporter.contexts(), QStringList{u"screen state"_s});

    set(u"a"_s, List::data({u"fine"_s}));
    turns();
    EXPECT_EQ(screen->status().phase, ScreenPhase::ready);
    EXPECT_EQ(counts.last.list.value(), QStringList{u"fine"_s});
}

TEST_F(ScreenViewModelTest, NothingOnceTheViewModelIsGone)
{
    attach();
    set(u"a"_s, List::data({u"x"_s}));
    screen->setKey(u"a"_s);
    const int applied = counts.applied;
    changed.reset();
    screen.reset();
    turns();
    EXPECT_EQ(counts.applied, applied);
    // Nobody watches the state any more: it goes, and later changes reach no one.
    EXPECT_EQ(counts.disposals[u"a"_s], 1);
    set(u"a"_s, List::data({u"y"_s}));
    turns();
    EXPECT_EQ(counts.applied, applied);
}

namespace {

// A view model listening to one source two ways: held while its page is
// hidden, and not.
class HeldListener : public ViewModel {
public:
    HeldListener(const Providers &providers, QObject *parent)
        : ViewModel(parent)
        , m_providers(providers)
    {
    }
    QList<int> heard;       // sizes of the lists heard, held while hidden
    QList<int> transitions; // likewise, every change
    int shownCalls = 0;

protected:
    void attached() override
    {
        listenHeld(m_providers.source(u"a"_s), [this](const List &list) {
            heard.append(list.hasValue() ? int(list.value().size()) : -1);
        });
        listen(m_providers.source(u"a"_s), [this](const List *, const List &list) {
            transitions.append(list.hasValue() ? int(list.value().size()) : -1);
        });
    }
    void pageShown() override { ++shownCalls; }

public:
    // A watch the view model replaces when its key changes, as a tile does.
    void watch(const QString &key)
    {
        m_watch = container().listen(m_providers.source(key), heldWhileHidden<List>([this, key](const List &list) {
                                         watched.append(key + QString::number(list.hasValue() ? list.value().size() : -1));
                                     }));
    }
    QStringList watched;

private:
    Subscription m_watch;
    const Providers &m_providers;
};

// A routed page kept while hidden, as the shell's branches keep theirs: the
// page item with its scope, and an item inside it that holds a view model.
struct KeptPage {
    KeptPage()
    {
        scope = new PageScope(&page);
        inner.setParentItem(&page);
    }
    QQuickItem page;
    QQuickItem inner;
    PageScope *scope;
};

} // namespace

TEST_F(ScreenViewModelTest, AHiddenPagesListenersHoldTheLatestValueAndHearItOnceShown)
{
    KeptPage kept;
    HeldListener listener(providers, &kept.inner);
    listener.attachTo(container);
    set(u"a"_s, List::data({u"x"_s}));
    turns();
    EXPECT_EQ(listener.heard, (QList<int>{1}));

    kept.page.setVisible(false);
    for (const QStringList &list : {QStringList{u"x"_s, u"y"_s}, QStringList{u"x"_s, u"y"_s, u"z"_s}}) {
        set(u"a"_s, List::data(list));
        turns();
    }
    EXPECT_EQ(listener.heard, (QList<int>{1}));                // held
    EXPECT_EQ(listener.transitions, (QList<int>{1, 2, 3}));    // the other hears each

    kept.page.setVisible(true);
    EXPECT_EQ(listener.heard, (QList<int>{1})); // not inside Qt's visibility update
    turns();
    EXPECT_EQ(listener.heard, (QList<int>{1, 3})); // the latest, once
    EXPECT_EQ(listener.shownCalls, 1);

    // Shown: every change is heard again; hidden and shown with nothing new:
    // nothing is repeated.
    set(u"a"_s, List::data({}));
    turns();
    kept.page.setVisible(false);
    kept.page.setVisible(true);
    turns();
    EXPECT_EQ(listener.heard, (QList<int>{1, 3, 0}));

    // Hidden again before the turn after showing: still held.
    kept.page.setVisible(false);
    set(u"a"_s, List::data({u"q"_s}));
    turns();
    kept.page.setVisible(true);
    kept.page.setVisible(false);
    turns();
    EXPECT_EQ(listener.heard, (QList<int>{1, 3, 0}));
    kept.page.setVisible(true);
    turns();
    EXPECT_EQ(listener.heard, (QList<int>{1, 3, 0, 1}));
}

TEST_F(ScreenViewModelTest, AWatchReplacedWhileItsPageIsHiddenDropsWhatItHeld)
{
    KeptPage kept;
    HeldListener listener(providers, &kept.inner);
    listener.attachTo(container);
    listener.watch(u"b"_s);
    kept.page.setVisible(false);
    set(u"b"_s, List::data({u"x"_s}));
    turns();
    listener.watch(u"c"_s); // the old watch goes with what it held
    set(u"c"_s, List::data({u"x"_s, u"y"_s}));
    turns();
    EXPECT_TRUE(listener.watched.isEmpty());
    kept.page.setVisible(true);
    turns();
    EXPECT_EQ(listener.watched, (QStringList{u"c2"_s}));
}

TEST_F(ScreenViewModelTest, AHiddenPagesScreenRebuildsOnceWithTheLatestStateWhenShown)
{
    KeptPage kept;
    auto hidden = std::make_unique<TestScreen>(providers, counts);
    hidden->setParent(&kept.inner); // goes first, as the page's own would
    QSignalSpy rebuilt(hidden.get(), &ScreenViewModel::changed);
    hidden->attachTo(container);
    set(u"a"_s, List::data({u"x"_s}));
    turns();
    ASSERT_EQ(counts.applied, 2);

    kept.page.setVisible(false);
    set(u"a"_s, List::data({u"x"_s, u"y"_s}));
    turns();
    set(u"a"_s, List::data({u"x"_s, u"y"_s, u"z"_s}));
    turns();
    EXPECT_EQ(counts.applied, 2);
    EXPECT_EQ(counts.last.list.value().size(), 1);

    kept.page.setVisible(true);
    turns();
    EXPECT_EQ(counts.applied, 3);
    EXPECT_EQ(rebuilt.count(), 3);
    EXPECT_EQ(counts.last.list.value().size(), 3);
    EXPECT_EQ(hidden->status().phase, ScreenPhase::ready);

    // Shown again with nothing new: no rebuild.
    kept.page.setVisible(false);
    kept.page.setVisible(true);
    turns();
    EXPECT_EQ(counts.applied, 3);
}
