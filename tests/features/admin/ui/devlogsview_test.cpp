// The developer log viewer in a window under the offscreen platform, with
// the app's own confirmation: an empty log, a burst of entries, "Copy all",
// and "Clear" dismissed and confirmed.
#include "core/kernel/providers.h"
#include "core/log/logprovider.h"
#include "features/admin/state/devlogs.h"
#include "features/admin/ui/devlogsmodel.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The log is the only thing overridden. It is shared with the container, so entries a test adds
// appear in the view, and the view's clearing shows in the log.
class DevLogsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        attachContainer(&qml.engine, &container);
        // Drawing a frame makes the list lay out its rows, which can queue more work; hence a
        // second settling after it.
        qml.settler = [this] {
            settle();
            qml.drawn(1);
            settle();
        };
        ASSERT_TRUE(qml.showSource(R"(import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Admin
Rectangle {
    color: Fernlo.colors.background
    DevLogsView { x: 16; y: 16; width: parent.width - 32; height: parent.height - 32 }
    ModalHost { anchors.fill: parent }
})",
                                   QSize(480, 640), {}, QUrl(u"qrc:/test/devlogs.qml"_s)));
    }
    void TearDown() override
    {
        qml.clear();
        settle();
        attachContainer(&qml.engine, nullptr);
    }
    static void settle() { (void)korvo::testing::settleUntilQuiet(); }
    [[nodiscard]] QQuickItem *visible(const QString &name) const { return qml.visibleItem(name); }
    // A missing item also counts as not enabled, so check that it is visible before expecting
    // false.
    [[nodiscard]] bool enabled(const QString &name) const
    {
        QQuickItem *item = visible(name);
        return item && item->isEnabled();
    }
    // Reached through the view's own property, so it is the model on screen. It is null while the
    // view isn't visible.
    [[nodiscard]] DevLogsModel *model() const
    {
        QQuickItem *view = visible(u"dev-logs-view"_s);
        return view ? view->property("viewModel").value<DevLogsModel *>() : nullptr;
    }

    std::shared_ptr<AppLog> log = std::make_shared<AppLog>();
    ProviderContainer container{{overrideWithValue(logProvider, log)}};
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

} // namespace

TEST_F(DevLogsViewTest, AnEmptyLogOffersNothingToCopyOrClear)
{
    ASSERT_TRUE(visible(u"dev-logs-empty"_s));
    EXPECT_EQ(visible(u"dev-logs-empty"_s)->property("text").toString(), u"No logs yet"_s);
    EXPECT_FALSE(visible(u"dev-logs-list"_s));
    // The copy button has to be there and disabled; without this check a missing button would pass
    // as well.
    ASSERT_TRUE(visible(u"dev-logs-copy"_s));
    EXPECT_FALSE(enabled(u"dev-logs-copy"_s));
    EXPECT_FALSE(enabled(u"dev-logs-clear"_s));
}

TEST_F(DevLogsViewTest, ABurstRebuildsOnceAndCopyAllTakesTheNewestFirst)
{
    ASSERT_TRUE(model());
    // The spy is attached before the first entry, so it counts each reset from the start of the
    // burst.
    QSignalSpy resets(model()->rows(), &QAbstractItemModel::modelReset);
    for (int i = 0; i < 200; ++i)
        log->info(u"line %1"_s.arg(i));
    LogRecord failure;
    failure.level = LogLevel::Error;
    failure.key = u"http-error"_s;
    failure.title = u"HTTP error"_s;
    failure.message = u"GET /sites failed"_s;
    // Added after the 200 lines, so it is the newest of 201 entries and belongs in row 0.
    log->add(failure);
    EXPECT_EQ(resets.count(), 0) << "nothing is rebuilt inside the burst";
    settle();
    EXPECT_EQ(resets.count(), 1) << "one rebuild for the whole burst";

    ASSERT_TRUE(visible(u"dev-logs-list"_s));
    EXPECT_FALSE(visible(u"dev-logs-empty"_s));
    EXPECT_TRUE(enabled(u"dev-logs-copy"_s));
    EXPECT_TRUE(enabled(u"dev-logs-clear"_s));
    // The rows exist as items only after the list has drawn a frame.
    qml.drawn(1);
    QQuickItem *first = visible(u"dev-log-row-0"_s);
    ASSERT_TRUE(first);
    // Searched for inside the first row, because the name isn't unique to one row.
    QQuickItem *message = first->findChild<QQuickItem *>(u"dev-log-message"_s);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->property("text").toString(), u"GET /sites failed"_s);
    QQuickItem *header = first->findChild<QQuickItem *>(u"dev-log-header"_s);
    ASSERT_TRUE(header);
    // Only the start is compared: the level, the key and the separator before the rest of the
    // header.
    EXPECT_TRUE(header->property("text").toString().startsWith(u"ERROR · http-error · "_s));

    qml.click(u"dev-logs-copy"_s);
    // The first check ties the button to devLogsCopyText; the second fixes the order without it,
    // as the error added last must come first.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), devLogsCopyText(log->history()));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(u"[HTTP error] GET /sites failed"_s))
        << QGuiApplication::clipboard()->text().left(80).toStdString();
}

TEST_F(DevLogsViewTest, ClearAsksFirstAndKeepsEverythingWhenDismissed)
{
    log->info(u"kept"_s);
    log->warning(u"also kept"_s);
    settle();

    qml.click(u"dev-logs-clear"_s);
    ASSERT_TRUE(visible(u"korvo-confirm-message"_s));
    EXPECT_EQ(visible(u"korvo-confirm-message"_s)->property("text").toString(), devlogtexts::clearMessage);
    qml.click(u"korvo-confirm-cancel"_s);
    EXPECT_FALSE(visible(u"korvo-confirm-message"_s));
    // Counts the log itself, so a view that merely kept its old rows would not be enough.
    EXPECT_EQ(log->size(), 2);
    EXPECT_TRUE(visible(u"dev-logs-list"_s));

    qml.click(u"dev-logs-clear"_s);
    qml.click(u"korvo-confirm-confirm"_s);
    // The confirmed clearing leaves no entry of its own, so the view falls back to the empty text
    // and the button is disabled again.
    EXPECT_EQ(log->size(), 0);
    ASSERT_TRUE(visible(u"dev-logs-empty"_s));
    EXPECT_FALSE(enabled(u"dev-logs-clear"_s));
}
