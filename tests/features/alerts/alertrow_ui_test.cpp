// The alert row and the list chrome as a person meets them: the row's
// actions by hover, press and keys, the acknowledgement (one request, the
// control gone while it runs, a refusal's own sentence, another failure
// reported with a fixed notice), the breach tile's tap, the chip, the
// disclosure header and the banner's dismiss; pictures in three appearances.
#include "core/freshness/freshnessclock.h"
#include "core/network/appexception.h"
#include "dashboard_state/overview/breachinspectoropener.h"
#include "data/alerts/activealertsprovider.h"
#include "data/alerts/alertmutes.h"
#include "data/alerts/alertsource.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sites/activesiteprovider.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/effectiveidentity.h"
#include "errors/recordingreporter.h"
#include "features/alerts/state/alertschrome.h"
#include "features/alerts/state/breachtileview.h"
#include "features/alerts/ui/alertrowmodel.h"
#include "features/alerts/ui/alertvalues.h"
#include "http/spin.h"
#include "modal/modalshell.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/viewmodel/containerscope.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Creates alert rows, breach tiles and list chrome from inline QML in a shell window, over a
// container whose providers return canned data. A test sets the `alert` or `breach` property from
// C++, acts by pointer, key or a direct model call, and then reads the result from named items,
// the row's AlertRowModel and the lists kept by the fake source and the inspector opener. This
// fixed noon ties the data together: it is the providers' clock, the base for the alerts' start
// times and the end of the chart series. The first two tests need no window and call the text and
// tile functions directly.
const QDateTime uiNow(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);

// Stands in for the alert service. Acknowledgements are recorded on arrival, can be held open for
// as long as a test needs, and then succeed or throw `failure`.
struct RowAlertSource final : AlertSource {
    QStringList acknowledged;
    std::exception_ptr failure;
    // When true, an acknowledgement stays pending until the test restarts `release` with a short
    // interval.
    bool hold = false;
    QTimer release;
    int loads = 0;

    // Single shot, so one release resumes one waiting acknowledgement and the timer doesn't keep
    // firing.
    RowAlertSource() { release.setSingleShot(true); }
    QCoro::Task<QList<Alert>> activeAlerts() override
    {
        ++loads;
        co_return QList<Alert>{};
    }
    QCoro::Task<> acknowledge(QString fingerprint) override
    {
        // Recorded before the hold and before the failure, so the list counts requests sent, not
        // requests that succeeded.
        acknowledged << fingerprint;
        if (hold) {
            // The timer must be running before the await, since waiting on an inactive QTimer does
            // not suspend. A million milliseconds is over sixteen minutes, so in practice the wait
            // ends when the test calls `release.start(0)`.
            release.start(1'000'000);
            co_await qCoro(&release).waitForTimeout();
        }
        // Checked after the wait, so a test may still set the failure while the request is held.
        if (failure)
            std::rethrow_exception(failure);
    }
    QCoro::Task<> silence(Alert, std::optional<QString>, QDateTime) override { co_return; }
    QCoro::Task<> unsilence(Alert) override { co_return; }
};

// A firing critical alert on panel 2 of the filtration dashboard, the pair for which the fixture
// supplies a dashboard and panel data. The caller picks the fingerprint because its form decides
// whether Acknowledge is offered: "4711" gets it, "a1b2c3" doesn't.
Alert uiAlert(const QString &fingerprint)
{
    Alert a;
    a.fingerprint = fingerprint;
    a.alertname = u"HighHeadLoss"_s;
    a.severity = AlertSeverity::critical;
    // 25 minutes before noon, 11:35 UTC. The arrival text test expects this as 1:35 PM in a zone
    // two hours ahead.
    a.startsAt = uiNow.addSecs(-25 * 60);
    a.summary = u"Filter 3 head loss above its limit"_s;
    a.labels = {{u"alertname"_s, u"HighHeadLoss"_s}, {u"equipment"_s, u"filter-3"_s}};
    a.dashboardUid = u"filtration"_s;
    a.panelId = 2;
    return a;
}

// Builds a breach whose reading, health and threshold colour agree with `critical`: alarm and red
// when true, warning and orange when false. An empty title is allowed and brings out the fallback
// name.
PanelBreach uiBreach(const QString &title, double value, double limit, bool critical)
{
    PanelBreach b;
    b.critical = critical;
    b.panel.id = 9;
    b.panel.title = title;
    b.reading.value = value;
    b.reading.text = QString::number(value) + u" NTU"_s;
    b.reading.health = critical ? HealthLevel::alarm : HealthLevel::warning;
    // The first step has no value because it is the open-ended base; the second starts at the
    // limit, which is what the tile reads back as its limit.
    b.reading.thresholds = ThresholdsConfig{ThresholdsMode::absolute,
                                            {{u"green"_s, std::nullopt}, {critical ? u"red"_s : u"orange"_s, limit}}};
    // 180 samples at 80 percent of the limit, then 20 at `value`. With a value above the limit,
    // the crossing falls at index 180 of 200.
    for (int i = 0; i < 200; ++i)
        b.reading.samples.append(i < 180 ? limit * 0.8 : value);
    b.reading.format = [](double v) { return QString::number(v) + u" NTU"_s; };
    b.reading.formatWith = [](double v, int d) { return QString::number(v, 'f', d) + u" NTU"_s; };
    return b;
}

// The panel id and the red step at 90 have to match uiAlert's panel and the limit line that the
// picture test expects. The two titles end up in the evidence caption.
constexpr auto uiDashboardJson = R"({"uid":"filtration","title":"Filtration","panels":[
  {"id":2,"type":"stat","title":"Filter 3 head loss","gridPos":{"x":0,"y":0,"w":6,"h":4},
   "fieldConfig":{"defaults":{"unit":"suffix: kPa","decimals":1,"thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"red","value":90}]}},"overrides":[]}}]})";

// Head loss over the last 80 minutes, climbing through 90 kPa.
QList<DataFrame> uiFrames()
{
    FieldValues times(true);
    FieldValues values;
    // One point every two minutes, 41 in all, from 10:40 to 12:00. The values rise by 0.3 a minute
    // with a bump of 1.5 on every third point, so the line isn't straight: minute 60 gives 89.5,
    // still under the limit, minute 66 gives 91.3, the first above it, and the last point is 94.
    for (int i = 0; i <= 80; i += 2) {
        times.appendNumber(double(uiNow.addSecs(qint64(i - 80) * 60).toMSecsSinceEpoch()));
        values.appendNumber(70.0 + 0.3 * i + (i % 6 == 0 ? 1.5 : 0.0));
    }
    return {DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"value"_s, FieldType::number, values)},
                      std::nullopt, u"A"_s)};
}

// Holds the window, the fake source and the container, and offers helpers to put an element on
// screen and read it back. Tests that need different provider values change them through notifiers
// or the source, since the overrides are fixed in SetUp.
class AlertRowUi : public ::testing::Test {
protected:
    AlertRowUi()
        : qml({.appFonts = true, .reduceMotion = true})
    {
        qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    }
    void SetUp() override
    {
        // Claims are empty, which keeps Shelve off the row, and the mute list is empty, which
        // leaves Mute available. A signed-in identity and an active site are given as plain
        // values, so they are there from the first read.
        std::vector<Override> overrides{
            overrideWithValue(resolvedAppearanceProvider, ds::AppearanceMode::dark),
            overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(source)),
            overrideWithValue(activeSiteProvider, std::optional<Site>(Site{u"North Basin"_s, u"north-basin"_s})),
            overrideWithValue(flClaimsProvider, std::optional<FlClaims>()),
            overrideWithValue(effectiveIdentityProvider,
                              std::optional<EffectiveIdentity>(EffectiveIdentity{u"dana@example.com"_s, {}, u"dana"_s})),
            overrideWith(myAlertMutesProvider, [](Ref) -> QCoro::Task<QSet<QString>> { co_return QSet<QString>{}; }),
            overrideWithValue(freshnessClockProvider, std::function<QDateTime()>([] { return uiNow; })),
            overrideWithValue(breachInspectorOpenerProvider, BreachInspectorOpener([this](QObject *, int panelId) {
                                  // Records the panel id instead of opening an inspector, so the
                                  // tap can be checked without another screen.
                                  openedPanels.append(panelId);
                              })),
        };
        // Overrides this one key only. The site and dashboard ids must equal the active site above
        // and uiAlert's dashboard, or the row would ask for a dashboard that isn't canned.
        overrides.push_back(overrideWith(dashboardProvider(SiteDashboardKey{u"north-basin"_s, u"filtration"_s}),
                                         [](Ref) -> QCoro::Task<CachedData<Dashboard>> {
                                             co_return CachedData<Dashboard>{
                                                 Dashboard::fromJson(QJsonDocument::fromJson(uiDashboardJson).object()),
                                                 uiNow, false};
                                         }));
        // Likewise bound to panel 2; an alert on another panel gets no data from here.
        overrides.push_back(overrideWith(panelDataProvider(PanelKey{u"filtration"_s, 2, u"north-basin"_s}),
                                         [](Ref) -> QCoro::Task<PanelData> { co_return PanelData{uiFrames(), uiNow, false}; }));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        attachContainer(&qml.engine, container.get());
    }
    void TearDown() override
    {
        // The QML objects go first, while the container they use still exists; then it is detached
        // from the engine and destroyed, and the final settle drains what that left queued.
        qml.clear();
        attachContainer(&qml.engine, nullptr);
        container.reset();
        korvo::testing::settleUntilQuiet();
    }
    // The shell with `qml` in its branch, at `width`.
    QQuickItem *showInBranch(const QString &element, QSize size = {720, 520})
    {
        QQuickItem *root = shell.show(size);
        EXPECT_TRUE(root);
        QQmlComponent component(&qml.engine);
        component.setData(element.toUtf8(), QUrl(u"qrc:/test/element.qml"_s));
        // Created in the branch's QML context, so the element resolves context values as the
        // branch's own children do.
        QObject *made = component.create(qmlContext(shell.branch()));
        EXPECT_TRUE(made) << component.errorString().toStdString();
        auto *item = qobject_cast<QQuickItem *>(made);
        if (!item)
            return nullptr;
        // The visual parent puts the item on screen, and the QObject parent set next gives it an
        // owner. An object from `create` belongs to the caller, so without the second call it
        // would not be deleted along with the branch.
        item->setParentItem(shell.branch());
        item->setParent(shell.branch());
        qml.settle();
        return item;
    }
    QQuickItem *showRow(const Alert &alert, bool focus = false)
    {
        QQuickItem *row = showInBranch(u"import QtQuick\nimport Korvo.Alerts\nAlertRow { x: 16; y: 16; width: 640 }"_s);
        if (!row)
            return nullptr;
        // `focusCard` is set before the alert, so the row already knows its form when the data
        // arrives.
        row->setProperty("focusCard", focus);
        row->setProperty("alert", QVariant::fromValue(AlertValue{alert}));
        // The actions depend on whether the alert is muted, so callers get the row back only after
        // the mute list has answered.
        korvo::testing::waitUntil([&] { return !container->read(myAlertMutesProvider).isLoading(); }, u"the mutes"_s);
        qml.settle();
        return row;
    }
    // The model lives inside the row's object tree; the result is null if the row has none.
    AlertRowModel *model(QQuickItem *row) const { return row->findChild<AlertRowModel *>(); }
    // Null when the action isn't visible, which is how the tests check that it is not offered. The
    // label must match the item's name exactly.
    QQuickItem *action(const QString &label) const { return qml.visibleItem(u"alert-action-"_s + label); }
    // Empty when no snack bar text is visible, so it serves both for waiting on a notice and for
    // asserting that there is none.
    QString snackText() const
    {
        QQuickItem *text = qml.visibleItem(u"korvo-snackbar-text"_s);
        return text ? text->property("text").toString() : QString();
    }
    static bool waitUntil(const std::function<bool()> &done)
    {
        return korvo::testing::waitUntil(done, u"the row's state"_s);
    }

    korvo::testing::QmlFixture qml;
    korvo::testing::ModalShell shell{qml};
    std::shared_ptr<RowAlertSource> source = std::make_shared<RowAlertSource>();
    std::unique_ptr<ProviderContainer> container;
    QList<int> openedPanels;
};

} // namespace

TEST(AlertsChromeTexts, ChipBannerAndZone)
{
    EXPECT_EQ(alertschrome::newCriticalText(1), u"1 new critical"_s);
    EXPECT_EQ(alertschrome::newCriticalLabel(1), u"1 new critical alert — show at top"_s);
    EXPECT_EQ(alertschrome::newCriticalText(3), u"3 new criticals"_s);
    EXPECT_EQ(alertschrome::newCriticalLabel(3), u"3 new critical alerts — show at top"_s);
    // Without an alert the banner falls back to its bare sentence, with no name or time.
    EXPECT_EQ(alertschrome::arrivalText(std::nullopt), u"Opened from alert"_s);
    Alert a = uiAlert(u"7"_s);
    // The zone is passed in so that the result doesn't depend on the machine's own: 11:35 UTC plus
    // two hours is 13:35, written 1:35 PM.
    EXPECT_EQ(alertschrome::arrivalText(a, QTimeZone(2 * 3600)), u"Opened from alert · HighHeadLoss · 1:35 PM"_s);
    EXPECT_EQ(alertschrome::zoneCaption(true), u"Everything else standing"_s);
    EXPECT_EQ(alertschrome::zoneCaption(false), u"Everything standing"_s);
}

TEST(BreachTileView, LastSixtySamplesDirectionAndEquipment)
{
    const BreachTileView v = breachTileView(uiBreach(u"Filter 2 turbidity"_s, 1.2, 1.0, true));
    EXPECT_EQ(v.equipment, u"Filter 2 turbidity"_s);
    ASSERT_EQ(v.samples.size(), 60);
    // The last sixty of 200 samples are indexes 140 to 199. The first one over the limit is 180,
    // which is position 40 in the shortened list.
    EXPECT_EQ(v.crossIndex, std::optional<int>(40));
    EXPECT_EQ(v.limitValue, std::optional<double>(1.0));
    EXPECT_EQ(v.direction, ds::BreachDirection::above);
    EXPECT_FALSE(v.warning);
    EXPECT_EQ(v.panelId, 9);

    // A value equal to the limit is its own direction, neither above nor below. The empty title
    // and the non-critical flag also cover the fallback name and the warning state.
    const BreachTileView at = breachTileView(uiBreach(QString(), 1.0, 1.0, false));
    EXPECT_EQ(at.equipment, u"Equipment"_s);
    EXPECT_EQ(at.direction, ds::BreachDirection::at);
    EXPECT_TRUE(at.warning);
}

TEST_F(AlertRowUi, TheCardOffersWhatTheRowAllows)
{
    QQuickItem *row = showRow(uiAlert(u"4711"_s));
    ASSERT_TRUE(row);
    ASSERT_TRUE(waitUntil([&] { return action(u"Acknowledge"_s) != nullptr; }));
    EXPECT_TRUE(action(u"Mute"_s)) << "firing, named rule, not muted";
    EXPECT_FALSE(action(u"Shelve"_s)) << "no claims: no shelve";

    // The same row gets a new alert, which checks that the offered actions are worked out again
    // and not kept from the first one.
    row->setProperty("alert", QVariant::fromValue(AlertValue{uiAlert(u"a1b2c3"_s)}));
    ASSERT_TRUE(waitUntil([&] { return action(u"Acknowledge"_s) == nullptr; })) << "a fingerprint is not acknowledged here";
    EXPECT_TRUE(action(u"Mute"_s));
}

TEST_F(AlertRowUi, OpenByPressAndKeysGoesToThePanel)
{
    QQuickItem *row = showRow(uiAlert(u"4711"_s));
    ASSERT_TRUE(row);
    // Listening to the model's signal is enough to check the target, as no router has to follow
    // it.
    QSignalSpy navigations(model(row), &AlertRowModel::navigate);
    QQuickItem *open = qml.visibleItem(u"alert-card-open"_s);
    ASSERT_TRUE(open);
    qml.hover(open);
    qml.click(open);
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations.at(0).at(0).toString(), u"/dashboards/d/filtration?focusPanel=2"_s);
    open->forceActiveFocus();
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    qml.settle();
    EXPECT_EQ(navigations.size(), 2) << "Enter on the focused card opens it too";
}

TEST_F(AlertRowUi, AcknowledgeIsOneRequestAndTheControlIsGoneWhileItRuns)
{
    QQuickItem *row = showRow(uiAlert(u"4711"_s));
    ASSERT_TRUE(row);
    ASSERT_TRUE(waitUntil([&] { return action(u"Acknowledge"_s) != nullptr; }));
    // Set before the click, so the request stays pending and the in-between state can be examined.
    source->hold = true;
    const int loads = source->loads;
    qml.click(action(u"Acknowledge"_s));
    EXPECT_EQ(source->acknowledged, QStringList{u"4711"_s});
    EXPECT_TRUE(model(row)->acknowledging());
    EXPECT_FALSE(model(row)->offered().contains(u"acknowledge"_s));
    // Called on the model directly, because the control is gone and a second click has nothing to
    // hit. The model itself must drop the repeat.
    model(row)->acknowledge();
    qml.settle();
    EXPECT_EQ(source->acknowledged.size(), 1) << "no second request while one runs";
    // Restarts the held timer with no delay; it fires on the next pass of the event loop and the
    // coroutine goes on to succeed.
    source->release.start(0);
    ASSERT_TRUE(waitUntil([&] { return !model(row)->acknowledging(); }));
    EXPECT_TRUE(snackText().isEmpty()) << "success shows nothing";
    (void)loads;
}

TEST_F(AlertRowUi, ARefusalShowsItsOwnSentenceAnotherFailureIsReportedWithANotice)
{
    // Created before the failure is provoked, so its list starts empty and holds only this test's
    // reports.
    korvo::testing::RecordingReporter reporter;
    QQuickItem *row = showRow(uiAlert(u"4711"_s));
    ASSERT_TRUE(row);
    ASSERT_TRUE(waitUntil([&] { return action(u"Acknowledge"_s) != nullptr; }));

    source->failure = std::make_exception_ptr(NetworkException(u"Could not reach the on-call service"_s));
    qml.click(action(u"Acknowledge"_s));
    ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
    // The exception's own text must not appear: the person reads the fixed notice, while the
    // reporter gets the failure under its context name.
    EXPECT_EQ(snackText(), u"Couldn't acknowledge this alarm. Try again."_s);
    EXPECT_EQ(reporter.contexts(), QStringList{u"acknowledge"_s});
    ASSERT_TRUE(waitUntil([&] { return action(u"Acknowledge"_s) != nullptr; })) << "back for another try";

    // Viewing as someone with actions off: the refusal's own sentence, nothing sent, nothing reported.
    source->failure = nullptr;
    container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"bo"_s, u"Bo Lind"_s));
    qml.settle();
    ASSERT_TRUE(waitUntil([&] { return action(u"Acknowledge"_s) != nullptr; }));
    qml.click(action(u"Acknowledge"_s));
    // Waits for the new sentence and not just for any text, since the earlier notice may still be
    // showing.
    ASSERT_TRUE(waitUntil([&] { return snackText().startsWith(u"You're viewing as Bo Lind"_s); }))
        << snackText().toStdString();
    // Still the single request from the failed attempt, so the refusal came before anything was
    // sent.
    EXPECT_EQ(source->acknowledged.size(), 1);
    EXPECT_EQ(reporter.contexts(), QStringList{u"acknowledge"_s});
}

TEST_F(AlertRowUi, BreachTileTapOpensTheInspector)
{
    QQuickItem *tile = showInBranch(u"import QtQuick\nimport Korvo.Alerts\nBreachRowTile { x: 16; y: 16; width: 640 }"_s);
    ASSERT_TRUE(tile);
    // Set from C++ because a breach carries samples and functions that can't be written in the QML
    // text.
    tile->setProperty("breach", QVariant::fromValue(BreachValue{uiBreach(QString(), 1.2, 1.0, true)}));
    qml.settle();
    QQuickItem *row = qml.visibleItem(u"breach-row-tile"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->property("title").toString(), u"Equipment"_s);
    qml.hover(row);
    qml.click(row);
    // 9 is the panel id that uiBreach gives its panel, so the id has travelled from the breach
    // through the tile to the opener.
    EXPECT_EQ(openedPanels, QList<int>{9});
}

TEST_F(AlertRowUi, ChipDisclosureAndBannerAnswerPressAndKeys)
{
    // The root column counts the signals, so each control's handler can be read from C++ as a
    // plain property. Each control is then used once by pointer and once by key, which is why the
    // expected totals are two.
    QQuickItem *column = showInBranch(uR"(import QtQuick
import Korvo.Alerts
Column {
    property int chipTaps: 0
    property int toggles: 0
    property int dismissals: 0
    x: 16; y: 16; width: 640; spacing: 8
    NewCriticalChip { count: 3; onTapped: parent.chipTaps++ }
    DisclosureGroupHeader { width: parent.width; label: "THRESHOLD BREACHES"; count: 2; identity: "breach-header"; onToggled: parent.toggles++ }
    ArrivalBanner { width: parent.width; sideMargin: 0; onDismissed: parent.dismissals++ }
})"_s);
    ASSERT_TRUE(column);
    QQuickItem *chip = qml.visibleItem(u"new-critical-chip"_s);
    ASSERT_TRUE(chip);
    EXPECT_EQ(qml.visibleItem(u"new-critical-chip-text"_s)->property("text").toString(), u"3 new criticals"_s);
    qml.hover(chip);
    // The ink's opacity is polled because it may not have changed yet when the hover call returns.
    EXPECT_TRUE(waitUntil([&] { return qml.item(u"new-critical-chip-ink"_s)->opacity() > 0.0; }))
        << "hover shows the ink";
    qml.click(chip);
    chip->forceActiveFocus();
    QTest::keyClick(qml.window.get(), Qt::Key_Space);
    qml.settle();
    EXPECT_EQ(column->property("chipTaps").toInt(), 2);

    QQuickItem *header = qml.visibleItem(u"disclosure-group-header-button"_s);
    ASSERT_TRUE(header);
    EXPECT_TRUE(qml.visibleItem(u"breach-header"_s)) << "the identity is on the header";
    qml.click(header);
    header->forceActiveFocus();
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    qml.settle();
    EXPECT_EQ(column->property("toggles").toInt(), 2);

    EXPECT_EQ(qml.visibleItem(u"arrival-banner-text"_s)->property("text").toString(), u"Opened from alert"_s);
    QQuickItem *dismiss = qml.visibleItem(u"arrival-banner-dismiss"_s);
    ASSERT_TRUE(dismiss);
    qml.click(dismiss);
    dismiss->forceActiveFocus();
    EXPECT_TRUE(dismiss->hasActiveFocus()) << "keyboard focus lands on the ring";
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    qml.settle();
    EXPECT_EQ(column->property("dismissals").toInt(), 2);
}

TEST_F(AlertRowUi, PicturesOfRowsFocusCardChromeAndSkeleton)
{
    // The aliases expose the inner rows to C++, which has to fill in their alerts once the page
    // exists.
    QQuickItem *page = showInBranch(uR"(import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts
Rectangle {
    property alias focusRow: focusRow
    property alias plainRow: plainRow
    property alias ackedRow: ackedRow
    property alias breachTile: breachTile
    width: 720; height: 1400
    color: Fernlo.colors.background
    Column {
        x: 16; y: 8; width: 640
        ArrivalBanner { width: parent.width; sideMargin: 0 }
        ZoneHeader { width: parent.width; focusAbove: false }
        AlertRow { id: focusRow; width: parent.width; focusCard: true; bloom: true }
        ZoneHeader { width: parent.width; focusAbove: true }
        GroupHeader { width: parent.width; label: "CRITICAL"; count: 2; caption: "oldest first" }
        AlertRow { id: plainRow; width: parent.width }
        AlertRow { id: ackedRow; width: parent.width }
        DisclosureGroupHeader { width: parent.width; label: "THRESHOLD BREACHES"; count: 1; expanded: true; labelColor: Fernlo.colors.warningText }
        BreachExplainer { width: parent.width }
        BreachRowTile { id: breachTile; width: parent.width }
        NothingElse { width: parent.width }
        NewCriticalChip { count: 1 }
        FilteredEmpty { width: parent.width }
    }
})"_s, {720, 1400});
    ASSERT_TRUE(page);
    // Covers the quieter look of a row: a warning, acknowledged five minutes ago and shelved for
    // four more hours. Its dashboard and panel are removed, so there is no evidence to load.
    Alert acked = uiAlert(u"4712"_s);
    acked.alertname = u"LowChlorineResidual"_s;
    acked.severity = AlertSeverity::warning;
    acked.summary = u"Clearwell chlorine residual below its limit"_s;
    acked.acknowledged = true;
    acked.ackBy = u"Sam Ortiz"_s;
    acked.ackAt = uiNow.addSecs(-300);
    acked.silenceEndsAt = uiNow.addSecs(4 * 3600);
    acked.silenceCreatedBy = u"dana@example.com"_s;
    acked.dashboardUid.reset();
    acked.panelId.reset();
    Alert plain = uiAlert(u"a1b2c3"_s);
    plain.alertname = u"RawWaterTurbidityHigh"_s;
    // Panel 7 is neither in the canned dashboard nor among the overridden panel data, so of the
    // two critical rows only the focus row has a chart to show.
    plain.panelId = 7;
    page->property("focusRow").value<QQuickItem *>()->setProperty("alert", QVariant::fromValue(AlertValue{uiAlert(u"4711"_s)}));
    page->property("plainRow").value<QQuickItem *>()->setProperty("alert", QVariant::fromValue(AlertValue{plain}));
    page->property("ackedRow").value<QQuickItem *>()->setProperty("alert", QVariant::fromValue(AlertValue{acked}));
    page->property("breachTile").value<QQuickItem *>()->setProperty(
        "breach", QVariant::fromValue(BreachValue{uiBreach(u"Filter 2 turbidity"_s, 0.42, 0.3, false)}));
    auto *focus = page->property("focusRow").value<QQuickItem *>()->findChild<AlertRowModel *>();
    ASSERT_TRUE(focus);
    // The dashboard and the panel data come from coroutines, so the captions are checked, and the
    // pictures taken, only after the evidence is in.
    ASSERT_TRUE(waitUntil([&] { return !focus->windowCaption().isEmpty(); })) << "the evidence arrives";
    EXPECT_EQ(focus->windowCaption(), u"Last 1 h"_s);
    EXPECT_EQ(focus->breachPhrase(), u"above alarm limit"_s);
    EXPECT_EQ(focus->evidenceCaption(), u"Filter 3 head loss · Filtration"_s);
    // The 90 comes from the red threshold step in the dashboard JSON; only the start is compared,
    // since more text may follow it.
    EXPECT_TRUE(focus->limitLine().startsWith(u"limit 90"_s)) << focus->limitLine().toStdString();
    // The card's severity colours follow the alert's severity once it arrives.
    const auto severityText = [&](const char *row) {
        return page->property(row).value<QQuickItem *>()->property("card").value<QQuickItem *>()->property(
            "severityTextColor").value<QColor>();
    };
    EXPECT_EQ(severityText("focusRow"), severityText("plainRow")) << "both critical";
    // ...and so does what the focus card draws with them: its severity word.
    QColor wordColor;
    // The search stays within the focus row, because the group header on the same page also
    // carries the text "CRITICAL". If the word isn't found, the colour stays invalid and the
    // comparison below fails.
    for (QQuickItem *item : page->property("focusRow").value<QQuickItem *>()->findChildren<QQuickItem *>()) {
        if (item->property("text").toString() == u"CRITICAL"_s)
            wordColor = item->property("color").value<QColor>();
    }
    EXPECT_EQ(wordColor, severityText("focusRow")) << "the word is drawn in the critical colour";
    // Guards the equality checks above: they would also hold if the severity had no influence on
    // the colour at all.
    EXPECT_NE(severityText("focusRow"), severityText("ackedRow")) << "critical against warning";
    // Each appearance gets its own picture name, such as list-dark or list-high-contrast, so the
    // three don't overwrite each other.
    for (const auto &[mode, name] : {std::pair{ds::AppearanceMode::dark, u"dark"_s},
                                     std::pair{ds::AppearanceMode::light, u"light"_s},
                                     std::pair{ds::AppearanceMode::highContrast, u"high-contrast"_s}})
        qml.picture(u"alerts-rows"_s, u"list-"_s + name, mode);

    QQuickItem *skeleton = showInBranch(uR"(import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts
Rectangle {
    width: 720; height: 560
    color: Fernlo.colors.background
    AlertsSkeleton { width: 660; sideInset: 16 }
})"_s, {720, 560});
    ASSERT_TRUE(skeleton);
    // The named parts are checked before the pictures, so a missing piece is reported by name and
    // not just as a changed image.
    for (const QString &key : {u"alerts-skeleton"_s, u"alerts-skeleton-hero"_s, u"alerts-skeleton-focus"_s,
                               u"alerts-skeleton-row"_s})
        EXPECT_TRUE(qml.visibleItem(key)) << key.toStdString();
    for (const auto &[mode, name] : {std::pair{ds::AppearanceMode::dark, u"dark"_s},
                                     std::pair{ds::AppearanceMode::light, u"light"_s},
                                     std::pair{ds::AppearanceMode::highContrast, u"high-contrast"_s}})
        qml.picture(u"alerts-rows"_s, u"skeleton-"_s + name, mode);
}

TEST_F(AlertRowUi, RevealGrowsFromNothingCollapseShrinksAndSaysDone)
{
    // Three reveals with the same 60 high content differ only in their flags, so a difference in
    // height comes from the flag alone. Only the collapsing one is wired to the counter.
    QQuickItem *column = showInBranch(uR"(import QtQuick
import Korvo.Alerts
Column {
    property int dones: 0
    width: 400
    DisclosureReveal { objectName: "plain"; width: 400; Rectangle { width: 400; height: 60 } }
    DisclosureReveal { objectName: "grow"; width: 400; animate: true; Rectangle { width: 400; height: 60 } }
    DisclosureReveal { objectName: "shrink"; width: 400; collapse: true; onDone: parent.dones++; Rectangle { width: 400; height: 60 } }
})"_s);
    ASSERT_TRUE(column);
    QQuickItem *plain = qml.item(u"plain"_s);
    QQuickItem *grow = qml.item(u"grow"_s);
    QQuickItem *shrink = qml.item(u"shrink"_s);
    ASSERT_TRUE(plain && grow && shrink);
    EXPECT_EQ(plain->implicitHeight(), 60) << "neither set: shown as it is";
    EXPECT_FALSE(plain->property("animating").toBool());
    // Both ends are awaited together: the growing reveal must reach its content's full height and
    // the collapsing one must reach zero.
    ASSERT_TRUE(waitUntil([&] { return grow->implicitHeight() == 60 && shrink->implicitHeight() == 0; }));
    // Exactly one, so the end of the collapse is announced once and not repeated for each step of
    // the height.
    EXPECT_EQ(column->property("dones").toInt(), 1);
}
