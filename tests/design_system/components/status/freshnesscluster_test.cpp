/*
 * Tests the label that tells how fresh some data is, first as plain functions and then through a
 * live QML item. The function tests pass a fixed time in directly. The item tests put a source
 * between the item and a time value that the test can change, then fire the item's timer by hand,
 * so nothing waits for real seconds. After each change of status, time, width, font or motion
 * setting they read back the words, the widths and the ticking flag.
 */
#include "qml/qmlfixture.h"

#include "design_system/components/status/freshnessclusteritem.h"
#include "design_system/components/status/freshnesslabels.h"
#include "design_system/formats/korvoformats.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// Ages and clock strings below are all worked out from this instant, so changing it breaks
// literals such as "2:03 PM" and "1:05 PM".
const QDateTime kNow(QDate(2025, 3, 4), QTime(14, 5, 0));

TEST(FreshnessLabels, FullAndShortLabelPerStatus)
{
    // 75 seconds before 14:05:00 is 14:03:45. The age form rounds that down to "1m ago", and the
    // clock form drops the seconds.
    const QDateTime updated = kNow.addSecs(-75);
    const QString clock = KorvoFormats::clockTime(updated);
    struct Row
    {
        ConnectionStatus status;
        std::optional<QDateTime> updated;
        QString full;
        // Empty when the status has only one form of words.
        std::optional<QString> tight;
    };
    // Live shows an age and Stale a clock time, while Delayed and Offline ignore the time they are
    // given. An update 30 seconds ahead of now is held at 0s instead of giving a negative age.
    const Row rows[] = {
        {ConnectionStatus::Live, updated, u"Live \u00B7 1m ago"_s, u"1m ago"_s},
        {ConnectionStatus::Live, std::nullopt, u"Live"_s, std::nullopt},
        {ConnectionStatus::Live, kNow.addSecs(30), u"Live \u00B7 0s ago"_s, u"0s ago"_s}, // clock behind
        {ConnectionStatus::Delayed, updated, u"Delayed"_s, std::nullopt},
        {ConnectionStatus::Stale, updated, u"Cached \u00B7 "_s + clock, u"Cached"_s},
        {ConnectionStatus::Stale, std::nullopt, u"Cached"_s, std::nullopt},
        {ConnectionStatus::Offline, updated, u"Offline"_s, std::nullopt},
        {ConnectionStatus::Loading, std::nullopt, u"Loading\u2026"_s, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.full.toStdString());
        const FreshnessLabels labels = freshnessLabels(row.status, row.updated, kNow);
        EXPECT_EQ(labels.full, row.full);
        EXPECT_EQ(labels.tight, row.tight);
        EXPECT_EQ(freshnessSpokenLabel(labels), u"Data status: "_s + row.full);
    }
    // The Stale row takes its expected text from the same formatter, so it would pass with any
    // format. This line pins the format itself.
    EXPECT_EQ(clock, u"2:03 PM"_s);
}

TEST(FreshnessLabels, TicksOnlyWhileLiveWithAKnownTimeAndAnimationsOn)
{
    // After the status come whether an update time is known and whether animations are disabled.
    EXPECT_TRUE(freshnessWantsTick(ConnectionStatus::Live, true, false));
    EXPECT_FALSE(freshnessWantsTick(ConnectionStatus::Live, false, false));
    EXPECT_FALSE(freshnessWantsTick(ConnectionStatus::Live, true, true));
    for (auto status : {ConnectionStatus::Delayed, ConnectionStatus::Stale, ConnectionStatus::Offline,
                        ConnectionStatus::Loading}) {
        EXPECT_FALSE(freshnessWantsTick(status, true, false));
    }
}

TEST(FreshnessLabels, FullFormFitsUpToItsOwnWidthAndNeverInANonNumber)
{
    // The arguments are the width the full words need, the width available, and whether a tight
    // form exists. An exact fit counts as fitting; 0.1 less does not.
    EXPECT_EQ(shownLabelForm(80, 80, true), LabelForm::Full);
    EXPECT_EQ(shownLabelForm(80, 79.9, true), LabelForm::Tight);
    EXPECT_EQ(shownLabelForm(80, 10, false), LabelForm::Full); // cut, not replaced
    // Ordered comparisons with NaN are false, so a check of the form "needed <= available" rejects
    // it, whereas "not (needed > available)" would let it through.
    EXPECT_EQ(shownLabelForm(80, std::nan(""), true), LabelForm::Tight);
    EXPECT_FALSE(fullFormFits(0, std::nan("")));
}

// A cluster on a clock the test moves.
struct Cluster
{
    // The lambda captures this and reads the member at each call, so assigning now moves the
    // item's clock. A copied Cluster would carry a source that still reads the first one's time.
    explicit Cluster(korvo::testing::QmlFixture &f)
        : source([this] { return now; })
    {
        root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
Item { FreshnessCluster { objectName: "cluster" } }
)"_s);
        item = root->findChild<FreshnessClusterItem *>(u"cluster"_s);
        item->setNow(&source);
    }

    // Searches the item's whole object tree by type and gives null when there is no timer.
    QTimer *ticker() const { return item->findChild<QTimer *>(); }
    // QTimer::timeout has a private parameter, so other code can't emit it the usual way. Invoking
    // it by name runs the directly connected slots before this returns.
    void tick() const { QMetaObject::invokeMethod(ticker(), "timeout"); }

    QDateTime now = kNow;
    FunctionNowSource source;
    QQuickItem *root = nullptr;
    FreshnessClusterItem *item = nullptr;
};

TEST(FreshnessCluster, LiveAgeIsRecomputedOnEveryTenSecondTick)
{
    korvo::testing::QmlFixture f;
    Cluster c(f);
    c.item->setStatus(ConnectionStatus::Live);
    c.item->setLastUpdated(kNow.addSecs(-55));
    EXPECT_EQ(c.item->shownLabel(), u"Live \u00B7 55s ago"_s);
    ASSERT_TRUE(c.item->ticking());
    ASSERT_NE(c.ticker(), nullptr);
    EXPECT_EQ(c.ticker()->interval(), 10'000);

    // The age becomes 55 + 10 = 65 seconds, which crosses from seconds to whole minutes. Assigning
    // now sends no signal, so the tick is what prompts the item to read the clock again.
    c.now = kNow.addSecs(10);
    c.tick();
    EXPECT_EQ(c.item->shownLabel(), u"Live \u00B7 1m ago"_s);
    EXPECT_EQ(c.item->accessibleName(), u"Data status: Live \u00B7 1m ago"_s);
}

// A push every few seconds hands the cluster a new update time; while the
// words stay the same nothing is laid out or announced again.
TEST(FreshnessCluster, ANewTimeWithTheSameWordsChangesNothing)
{
    korvo::testing::QmlFixture f;
    Cluster c(f);
    c.item->setStatus(ConnectionStatus::Live);
    c.item->setLastUpdated(kNow.addSecs(-2));
    ASSERT_EQ(c.item->shownLabel(), u"Live \u00B7 2s ago"_s);
    // The spies are attached after the first label is in place, so their counts start at zero for
    // the changes below.
    QSignalSpy labels(c.item, &FreshnessClusterItem::labelsChanged);
    QSignalSpy shown(c.item, &FreshnessClusterItem::shownChanged);
    // The update is now 2.3 seconds old, which still reads "2s ago", so neither the setter nor the
    // tick may emit.
    c.item->setLastUpdated(kNow.addSecs(-2).addMSecs(-300));
    c.tick();
    EXPECT_EQ(labels.count(), 0);
    EXPECT_EQ(shown.count(), 0);

    c.item->setLastUpdated(kNow.addSecs(-7));
    EXPECT_EQ(labels.count(), 1);
    EXPECT_EQ(c.item->shownLabel(), u"Live \u00B7 7s ago"_s);
    // Another font lays the same words out again.
    QFont font = c.item->font();
    // pixelSize() is -1 for a font sized in points, and adding 4 to that would give a 3 pixel
    // font, hence the fixed 20.
    font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 4 : 20);
    const double before = c.item->implicitWidth();
    c.item->setFont(font);
    // The words are the same, but the signal also covers their measured size, so the count rises
    // from 1 to 2.
    EXPECT_EQ(labels.count(), 2);
    EXPECT_NE(c.item->implicitWidth(), before);
}

TEST(FreshnessCluster, DropsToTheShortFormWhenNarrowAndIsCutWhenNarrowerStill)
{
    korvo::testing::QmlFixture f;
    Cluster c(f);
    c.item->setStatus(ConnectionStatus::Live);
    c.item->setLastUpdated(kNow.addSecs(-12));
    const double full = c.item->implicitWidth();
    const double minimum = c.item->minimumWidth();
    ASSERT_LT(minimum, full);
    // The implicit width includes this offset, so the room left for words is the item's width
    // minus textX.
    EXPECT_EQ(c.item->textX(), 8 + 6.0);

    c.item->setWidth(full);
    EXPECT_FALSE(c.item->tightForm());
    // One pixel less than the full form needs is enough to switch, and the spoken name keeps the
    // full words.
    c.item->setWidth(full - 1);
    EXPECT_TRUE(c.item->tightForm());
    EXPECT_EQ(c.item->shownLabel(), u"12s ago"_s);
    EXPECT_EQ(c.item->accessibleName(), u"Data status: Live \u00B7 12s ago"_s);

    // No shorter form is left below the minimum, so the tight text itself is cut to the room after
    // textX.
    c.item->setWidth(minimum - 10);
    EXPECT_TRUE(c.item->tightForm());
    EXPECT_NEAR(c.item->shownTextWidth(), minimum - 10 - c.item->textX(), 1e-9); // cut by the ellipsis
}

TEST(FreshnessCluster, ShowsTheMeasuredTextInTheTextElement)
{
    korvo::testing::QmlFixture f;
    Cluster c(f);
    c.item->setStatus(ConnectionStatus::Stale);
    c.item->setLastUpdated(kNow.addSecs(-3600));
    QQuickItem *text = nullptr;
    // The element is found by its text, which proves that the words reported by shownLabel() are
    // the ones on screen.
    for (QQuickItem *child : c.item->childItems()) {
        if (child->property("text").toString() == c.item->shownLabel()) {
            text = child;
        }
    }
    ASSERT_NE(text, nullptr);
    // A Text's implicit width is what its words need, so this compares the item's own measurement
    // with the real layout. If they drifted apart, the switch to the short form would come at the
    // wrong width.
    EXPECT_NEAR(text->implicitWidth(), c.item->implicitWidth() - c.item->textX(), 0.5);
    EXPECT_EQ(c.item->shownLabel(), u"Cached \u00B7 1:05 PM"_s);
    EXPECT_EQ(c.item->tightLabel(), u"Cached"_s);
    EXPECT_FALSE(c.item->ticking());
}

TEST(FreshnessCluster, OnlyLiveWithATimeTicks)
{
    korvo::testing::QmlFixture f;
    Cluster c(f);
    c.item->setLastUpdated(kNow.addSecs(-5));
    for (auto status : {ConnectionStatus::Delayed, ConnectionStatus::Offline, ConnectionStatus::Loading,
                        ConnectionStatus::Stale}) {
        c.item->setStatus(status);
        EXPECT_FALSE(c.item->ticking());
        // Of these four only Stale may have a tight form, because it can drop the clock time.
        EXPECT_FALSE(c.item->hasTightLabel() && status != ConnectionStatus::Stale);
    }
    c.item->setStatus(ConnectionStatus::Live);
    EXPECT_TRUE(c.item->ticking());
    // A default QDateTime is invalid and counts as no known time: the age disappears and the
    // ticking stops.
    c.item->setLastUpdated(QDateTime());
    EXPECT_FALSE(c.item->ticking());
    EXPECT_EQ(c.item->shownLabel(), u"Live"_s);
}

TEST(FreshnessCluster, DoesNotTickWhileAnimationsAreDisabled)
{
    korvo::testing::QmlFixture f;
    Cluster c(f);
    c.item->setStatus(ConnectionStatus::Live);
    c.item->setLastUpdated(kNow.addSecs(-5));
    EXPECT_TRUE(c.item->ticking());
    // The setting is followed while the item is live, so ticking stops and resumes without
    // touching the item.
    f.motion->setReduceMotion(true);
    EXPECT_FALSE(c.item->ticking());
    f.motion->setReduceMotion(false);
    EXPECT_TRUE(c.item->ticking());
}

} // namespace
