// The alarm-state hero in a window: its verdict texts, the tally's filter
// tiles as toggle buttons (pointer and keys, never while the list is
// empty), the unwatched tile as a button above 0 only, the focus order,
// the placement by width, and its pictures in the three appearances.
#include "data/alerts/activealertsprovider.h"
#include "features/alerts/ui/alarmstateheromodel.h"

#include "clock/pinnedzone.h"
#include "heroalerts.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQmlExpression>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// The host passes its properties on to the hero by binding and relays the hero's two signals as
// its own, so a test sets inputs and spies on the root alone. It only reports a toggle and leaves
// filter as it was. compact follows the width: true at 360, false at 800 and 1400.
const QString kHost = uR"(import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts
Rectangle {
    id: host
    color: Fernlo.scaffoldBackground
    property var alerts
    property int critical: 0
    property int warning: 0
    property int info: 0
    property int unacked: 0
    property int unwatched: 0
    property var resolved
    property date now
    property var filter: []
    property bool compact: width < 600
    property var shown: []
    signal toggled(int severity)
    signal breaches()
    AlarmStateHero {
        x: 16
        y: 16
        width: host.width - 32
        alerts: host.alerts
        criticalCount: host.critical
        warningCount: host.warning
        infoCount: host.info
        unacknowledgedCount: host.unacked
        unwatchedCount: host.unwatched
        lastResolvedAt: host.resolved
        now: host.now
        severityFilter: host.filter
        compact: host.compact
        shownAlertIds: host.shown
        onToggleSeverity: (severity) => host.toggled(severity)
        onShowBreaches: host.breaches()
    }
})"_s;


// The tests fill this by position, as in {alerts, unwatched, resolved, shown, filter}, so
// reordering the fields would break them or change their meaning. An empty {} means no alerts, no
// breaches and no filter.
struct HeroInputs {
    QList<Alert> alerts;
    int unwatched = 0;
    std::optional<QDateTime> resolved;
    QStringList shown;
    // Severities as plain ints, the form in which the host's toggled signal reports them too.
    QList<int> filter;
};

class AlarmStateHeroView : public ::testing::Test {
protected:
    // Set in the constructor, so it is in place before any test calls show().
    AlarmStateHeroView() { qml.settler = [] { korvo::testing::settleUntilQuiet(); }; }

    // Must stay above now: members are built in the order they are declared, and now is computed
    // with localAt().
    PinnedZone zone;
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    const QDateTime now = localAt(2026, 3, 4, 10, 0);

    // Loads the host with the given inputs and returns its root. The counts are worked out from
    // the alerts, so a test cannot pass a tally that disagrees with its list. Make signal spies
    // after this call, on the root it returns.
    QQuickItem *show(const HeroInputs &in, int width = 800)
    {
        int counts[3] = {0, 0, 0};
        int unacked = 0;
        for (const Alert &a : in.alerts) {
            // The severity's value is the index: critical 0, warning 1, info 2, matching the order
            // in which the counts are passed below. A fourth severity would write past the array.
            ++counts[int(a.severity)];
            unacked += a.acknowledged ? 0 : 1;
        }
        // The host's filter is a var property, so the ints go over as a list of variants that QML
        // can read as an array.
        QVariantList filter;
        for (int s : in.filter)
            filter.append(s);
        QQuickItem *root = qml.showSource(kHost.toUtf8(), QSize(width, 560),
                                          {{u"alerts"_s, QVariant::fromValue(in.alerts)},
                                           {u"critical"_s, counts[0]},
                                           {u"warning"_s, counts[1]},
                                           {u"info"_s, counts[2]},
                                           {u"unacked"_s, unacked},
                                           {u"unwatched"_s, in.unwatched},
                                           {u"resolved"_s, in.resolved ? QVariant(*in.resolved) : QVariant()},
                                           {u"now"_s, now},
                                           {u"filter"_s, filter},
                                           {u"shown"_s, in.shown}});
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(root);
        return root;
    }

    // One unacknowledged alert of each severity and two unwatched readings, so each filter tile
    // shows 1 and the unacknowledged tile 3. The list is sorted here because show() passes it on
    // as it is. The shown id "7" belongs to the critical alert, the only one given an on-call id.
    HeroInputs standing() const
    {
        return {sortedByPriority({heroAlert(u"Turbidity high"_s, AlertSeverity::warning, now.addSecs(-600)),
                                  heroAlert(u"Chlorine residual low"_s, AlertSeverity::critical, now.addSecs(-7300),
                                          false, 7),
                                  heroAlert(u"Filter 3 head loss"_s, AlertSeverity::info, now.addDays(-2))}),
                2, std::nullopt, {u"7"_s}, {}};
    }

    // The tally has a one-row and a grid form, both present with one of them hidden, so a tile is
    // looked up among the visible items.
    QQuickItem *tile(const QString &key) { return qml.visibleItem(key); }
};

} // namespace

TEST_F(AlarmStateHeroView, VerdictTextsAndLook)
{
    show(standing());
    EXPECT_EQ(qml.item(u"alerts-hero-headline"_s)->property("text").toString(), u"Critical alarm standing"_s);
    auto *hero = qobject_cast<QQuickItem *>(qml.item(u"alerts-hero"_s));
    ASSERT_TRUE(hero);
    auto *model = hero->property("heroModel").value<AlarmStateHeroModel *>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->sentence(), u"Chlorine residual low, 2 h in — acknowledge below."_s);
    // The heartbeat is hidden while alerts stand and appears once the list is empty, as the second
    // half checks.
    EXPECT_FALSE(qml.item(u"alerts-hero-heartbeat"_s)->isVisible());

    show({});
    EXPECT_EQ(qml.item(u"alerts-hero-headline"_s)->property("text").toString(), u"All clear"_s);
    EXPECT_TRUE(qml.item(u"alerts-hero-heartbeat"_s)->isVisible());
}

// The screen may hand the lists as JS arrays: they count like C++ lists.
TEST_F(AlarmStateHeroView, ListsFromJavaScriptArrays)
{
    QQuickItem *root = show(standing());
    // The expression runs in the root's own context, where the id host is known. The values arrive
    // as JS arrays, and the 2 is the info severity, hence tile 2 below.
    QQmlExpression(qmlContext(root), root, u"host.shown = ['7']; host.filter = [2]"_s).evaluate();
    auto *model = qml.item(u"alerts-hero"_s)->property("heroModel").value<AlarmStateHeroModel *>();
    EXPECT_EQ(model->sentence(), u"Chlorine residual low, 2 h in — acknowledge below."_s);
    EXPECT_EQ(model->filterTiles().at(2).selected, true);
    // With no shown ids the sentence loses its "acknowledge below", since the alert is no longer
    // among those on the list.
    QQmlExpression(qmlContext(root), root, u"host.shown = []; host.filter = []"_s).evaluate();
    EXPECT_EQ(model->sentence(), u"Chlorine residual low, 2 h in."_s);
    EXPECT_EQ(model->filterTiles().at(2).selected, false);
}

// An alert name is outside text: markup in it shows as written.
TEST_F(AlarmStateHeroView, AlertNamesStayPlainText)
{
    HeroInputs in;
    in.alerts = {heroAlert(u"<b>Pump</b> & <font color=red>x</font>"_s, AlertSeverity::critical, now)};
    show(in);
    auto *model = qml.item(u"alerts-hero"_s)->property("heroModel").value<AlarmStateHeroModel *>();
    ASSERT_TRUE(model);
    // The ampersand between the two tags must be escaped as well, not just the angle brackets.
    EXPECT_TRUE(model->paragraph().contains(u"&lt;b&gt;Pump&lt;/b&gt; &amp; &lt;font color=red&gt;"_s));
    // Catches a raw tag even if the escaped form is there too. It also means the model's own
    // markup in this paragraph cannot use a plain b tag.
    EXPECT_FALSE(model->paragraph().contains(u"<b>"_s));
}

TEST_F(AlarmStateHeroView, FilterTilesToggleByPointerAndKeys)
{
    HeroInputs in = standing();
    in.filter = {int(AlertSeverity::warning)};
    QQuickItem *root = show(in);
    // The selected filter: a 2 px border in its count's colour, spoken as toggled on.
    QQuickItem *warningFace = qml.item(u"alerts-tally-warning-face"_s);
    EXPECT_EQ(warningFace->property("border").value<QObject *>()->property("width").toInt(), 2);
    EXPECT_EQ(qml.item(u"alerts-tally-critical-face"_s)->property("border").value<QObject *>()->property("width").toInt(),
              1);
    // The signal is declared in QML and has no C++ member to point to, so the spy needs the string
    // form.
    QSignalSpy toggled(root, SIGNAL(toggled(int)));
    qml.click(tile(u"alerts-tally-warning"_s));
    ASSERT_EQ(toggled.size(), 1);
    // takeFirst() empties the spy, so the count of 2 below is made up of the two key presses
    // alone.
    EXPECT_EQ(toggled.takeFirst().at(0).toInt(), int(AlertSeverity::warning));

    QQuickItem *critical = tile(u"alerts-tally-critical"_s);
    // Focus is given with the reason a Tab press would carry, and the tile is expected to show its
    // focus ring afterwards.
    critical->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(qml.window.get(), Qt::Key_Space);
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    ASSERT_EQ(toggled.size(), 2);
    EXPECT_EQ(toggled.at(0).at(0).toInt(), int(AlertSeverity::critical));
    EXPECT_EQ(toggled.at(1).at(0).toInt(), int(AlertSeverity::critical));
    EXPECT_TRUE(critical->property("showRing").toBool());

    // The unacknowledged tile has no action.
    qml.click(tile(u"alerts-tally-unacked"_s));
    // Still the two from the keys: the click on the unacknowledged tile added none.
    EXPECT_EQ(toggled.size(), 2);

    // Hover lights a button tile, never a drawn one.
    const QQuickItem *infoInk = qml.item(u"alerts-tally-info-ink"_s);
    qml.hover(tile(u"alerts-tally-info"_s));
    // The opacity is a double, so it is compared loosely, and the wait gives the hover time to
    // take effect.
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return qFuzzyCompare(infoInk->opacity(), 0.04); },
                                          u"the hovered tile's ink"_s));
    // Moving here does two jobs: it takes the pointer off the info tile and hovers a tile that has
    // no action.
    qml.hover(tile(u"alerts-tally-unacked"_s));
    // A plain comparison, because qFuzzyCompare() does not work against 0.
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return infoInk->opacity() == 0; }, u"the ink to go"_s));
    EXPECT_EQ(qml.item(u"alerts-tally-unacked-ink"_s)->opacity(), 0);
}

TEST_F(AlarmStateHeroView, SpokenAsTheTallySays)
{
    HeroInputs in = standing();
    in.filter = {int(AlertSeverity::critical)};
    show(in);
    // Accessible is an attached type, so its values cannot be read with property(). QQmlProperty
    // resolves the dotted name, and needs the item's context to know the type.
    const auto attached = [&](const QString &key, const char *name) {
        QQuickItem *t = tile(key);
        return QQmlProperty(t, QString::fromLatin1(name), qmlContext(t)).read();
    };
    struct Case {
        QString key;
        QString name;
        int role;
        bool checkable;
        bool checked;
    };
    // Filter tiles are checkable, and only the critical one, set in the filter above, is checked.
    // The unwatched tile is a button that cannot be checked, and the unacknowledged one is static
    // text.
    const Case cases[] = {
        {u"alerts-tally-critical"_s, u"1 CRITICAL alerts filter"_s, QAccessible::Button, true, true},
        {u"alerts-tally-warning"_s, u"1 WARNING alerts filter"_s, QAccessible::Button, true, false},
        {u"alerts-tally-unacked"_s, u"3 unacknowledged alerts"_s, QAccessible::StaticText, false, false},
        {u"alerts-tally-unwatched"_s, u"2 readings outside limits with no alert rule — show threshold breaches"_s,
         QAccessible::Button, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(attached(c.key, "Accessible.name").toString(), c.name);
        EXPECT_EQ(attached(c.key, "Accessible.role").toInt(), c.role) << c.key.toStdString();
        EXPECT_EQ(attached(c.key, "Accessible.checkable").toBool(), c.checkable) << c.key.toStdString();
        EXPECT_EQ(attached(c.key, "Accessible.checked").toBool(), c.checked) << c.key.toStdString();
    }
    QQuickItem *headline = qml.item(u"alerts-hero-headline"_s);
    EXPECT_EQ(QQmlProperty(headline, u"Accessible.role"_s, qmlContext(headline)).read().toInt(), QAccessible::Heading);
}

TEST_F(AlarmStateHeroView, FiltersAreOffWhileTheListIsEmpty)
{
    QQuickItem *root = show({});
    QSignalSpy toggled(root, SIGNAL(toggled(int)));
    // With no alerts the tiles are still drawn, each with a 0, so they can be clicked and focused
    // here like live ones.
    for (const QString &key : {u"alerts-tally-critical"_s, u"alerts-tally-warning"_s, u"alerts-tally-info"_s}) {
        QQuickItem *t = tile(key);
        ASSERT_TRUE(t) << key.toStdString();
        EXPECT_FALSE(t->property("activatable").toBool());
        qml.click(t);
        t->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(qml.window.get(), Qt::Key_Space);
        EXPECT_EQ(qml.item(key + u"-count"_s)->property("text").toString(), u"0"_s);
    }
    // Counted after the loop: three clicks and three Space presses must not have sent a single
    // toggle.
    EXPECT_EQ(toggled.size(), 0);
}

TEST_F(AlarmStateHeroView, UnwatchedTileIsAButtonOnlyAboveZero)
{
    // The alerts stay and only the unwatched count drops to 0, which shows that the tile depends
    // on its own count and not on the list.
    HeroInputs none = standing();
    none.unwatched = 0;
    QQuickItem *root = show(none);
    QSignalSpy breaches(root, SIGNAL(breaches()));
    EXPECT_FALSE(tile(u"alerts-tally-unwatched"_s)->property("activatable").toBool());
    qml.click(tile(u"alerts-tally-unwatched"_s));
    EXPECT_EQ(breaches.size(), 0);

    root = show(standing());
    // A spy stays with the object it was made for, so the second view gets its own.
    QSignalSpy breaches2(root, SIGNAL(breaches()));
    QQuickItem *unwatched = tile(u"alerts-tally-unwatched"_s);
    EXPECT_TRUE(unwatched->property("activatable").toBool());
    qml.click(unwatched);
    unwatched->forceActiveFocus(Qt::TabFocusReason);
    // Key_Enter is the keypad key; the filter test covers Return and Space. Together with the
    // click it makes the two signals expected below.
    QTest::keyClick(qml.window.get(), Qt::Key_Enter);
    EXPECT_EQ(breaches2.size(), 2);
}

TEST_F(AlarmStateHeroView, TabVisitsTheButtonsInOrder)
{
    // 1400 gives the one-row form and 360 the grids, and the order must be the same in both.
    for (int width : {1400, 360}) {
        show(standing(), width);
        tile(u"alerts-tally-critical"_s)->forceActiveFocus(Qt::TabFocusReason);
        QStringList order{qml.window->activeFocusItem()->objectName()};
        // Three Tabs from the critical tile make four names in all. The unacknowledged tile is not
        // among them, as it has no action and Tab must pass over it.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(qml.window.get(), Qt::Key_Tab);
            order.append(qml.window->activeFocusItem()->objectName());
        }
        EXPECT_EQ(order, (QStringList{u"alerts-tally-critical"_s, u"alerts-tally-warning"_s, u"alerts-tally-info"_s,
                                      u"alerts-tally-unwatched"_s}))
            << width;
    }
}

TEST_F(AlarmStateHeroView, OneRowWhenWideGridsWhenNarrow)
{
    show(standing(), 1400);
    EXPECT_TRUE(qml.item(u"alerts-tally-row"_s)->isVisible());
    EXPECT_FALSE(qml.item(u"alerts-tally-grid"_s)->isVisible());
    const QQuickItem *headline = qml.item(u"alerts-hero-headline"_s);
    const QQuickItem *critical = tile(u"alerts-tally-critical"_s);
    // The headline's right edge lies left of the first tile's left edge, so the verdict stands
    // beside the tally. Both points are mapped to the scene because the items need not share a
    // parent.
    EXPECT_LT(headline->mapToScene({headline->width(), 0}).x(), critical->mapToScene({0, 0}).x());

    show(standing(), 360);
    EXPECT_FALSE(qml.item(u"alerts-tally-row"_s)->isVisible());
    EXPECT_TRUE(qml.item(u"alerts-tally-grid"_s)->isVisible());
    // When narrow the tally goes below the verdict: the first tile's top must lie under the
    // sentence's bottom edge.
    const QQuickItem *sentence = qml.item(u"alerts-hero-sentence"_s);
    EXPECT_GT(tile(u"alerts-tally-critical"_s)->mapToScene({0, 0}).y(),
              sentence->mapToScene({0, sentence->height()}).y());
}

TEST_F(AlarmStateHeroView, Pictures)
{
    const QDateTime started = now.addSecs(-7300);
    Alert acked = heroAlert(u"Chlorine residual low"_s, AlertSeverity::critical, started, true, 7);
    acked.ackBy = u"dana.ruiz@northbasin.example"_s;
    // 900 s before 10:00, so the acknowledgement reads as 9:45.
    acked.ackAt = now.addSecs(-900);
    // Each row follows the field order of HeroInputs. "quiet" has no alerts but two unwatched
    // readings, and "all-clear" has neither but a last resolve on the evening before now.
    const std::pair<const char *, HeroInputs> states[] = {
        {"all-clear", {{}, 0, localAt(2026, 3, 3, 23, 50), {}, {}}},
        {"quiet", {{}, 2, std::nullopt, {}, {}}},
        {"standing-critical", standing()},
        {"acknowledged",
         {sortedByPriority({acked, heroAlert(u"Turbidity high"_s, AlertSeverity::warning, now.addSecs(-600))}), 0,
          std::nullopt, {u"7"_s}, {int(AlertSeverity::warning)}}},
    };
    const std::pair<const char *, ds::AppearanceMode> modes[] = {
        {"dark", ds::AppearanceMode::dark}, {"light", ds::AppearanceMode::light},
        {"high-contrast", ds::AppearanceMode::highContrast}};
    // Four states by three widths by three appearances make 36 pictures, named like
    // "quiet-360-dark". The host is shown again before each one, so a picture does not start from
    // the appearance left by the one before.
    for (const auto &[name, in] : states) {
        for (int width : {360, 800, 1400}) {
            for (const auto &[modeName, mode] : modes) {
                show(in, width);
                qml.picture(u"alerts-hero"_s, u"%1-%2-%3"_s.arg(QString::fromLatin1(name)).arg(width).arg(
                                                  QString::fromLatin1(modeName)),
                            mode);
            }
        }
    }
}

// Feeds the model directly, without QML. The severity counts are never set here, so the headline
// must come from the alerts themselves.
TEST(AlarmStateHeroModelInputs, AlertsAsAListOfSingleAlerts)
{
    PinnedZone zone;
    AlarmStateHeroModel model([](const QString &text, const QFont &) { return text.size() * 7.0; }, nullptr);
    model.setNow(localAt(2026, 3, 4, 10, 0));
    const Alert pump = heroAlert(u"Pump 2 trip"_s, AlertSeverity::critical, localAt(2026, 3, 4, 9, 0));
    // A list of variants with one alert in each, unlike the single variant holding a whole QList
    // further down. setAlerts() must accept both.
    model.setAlerts(QVariantList{QVariant::fromValue(pump)});
    EXPECT_EQ(model.headline(), u"Critical alarm standing"_s);
    EXPECT_TRUE(model.filtersEnabled());
    // The same alert twice counts as two: the headline does not merge equal entries.
    model.setAlerts(QVariant::fromValue(QList<Alert>{pump, pump}));
    EXPECT_EQ(model.headline(), u"2 critical alarms standing"_s);
    // An invalid variant counts as an empty list, which replaces the two alerts and turns the
    // filters off.
    model.setAlerts(QVariant());
    EXPECT_EQ(model.headline(), u"All clear"_s);
    EXPECT_FALSE(model.filtersEnabled());
}
