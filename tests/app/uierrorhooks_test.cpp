/*
 * Checks where errors outside ordinary calls end up: script errors in QML, toolkit warnings,
 * exceptions from host message handlers and a start-up that fails. Script errors and exceptions go
 * to the error reporter under a label for their origin, while toolkit warnings become log records.
 * The RecordingReporter is never passed to the code under test, so each test creates it before
 * anything can report.
 */
#include "core/errors/reporterror.h"
#include "core/log/applog.h"
#include "entry/bootstrap.h"
#include "entry/uierrorhooks.h"

#include "errors/recordingreporter.h"

#include <korvo/channel/channels.h>

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>


using namespace korvo;

namespace {
// Hands everything to another messenger (the guard takes ownership of its inner one).
struct Forward final : channel::BinaryMessenger {
    // Keeps a plain reference, so the target must outlive this object. GuardedMessenger wants to
    // own its inner messenger, but the app side belongs to the hub; this wrapper is what can be
    // given away.
    explicit Forward(channel::BinaryMessenger &to) : target(to) {}
    void send(const std::string &c, channel::Bytes m, Reply r) override { target.send(c, std::move(m), std::move(r)); }
    void setHandler(const std::string &c, Handler h) override { target.setHandler(c, std::move(h)); }
    channel::BinaryMessenger &target;
};
} // namespace

TEST(UiErrorHooks, ErrorWhileAScreenBuildsIsReportedOnceWithTheQmlLabel)
{
    korvo::testing::RecordingReporter recorder;
    QQmlEngine engine;
    installUiErrorHooks(engine, {});
    QQmlComponent component(&engine);
    // The text compiles; undefinedThing is looked up only when the width binding runs, so create()
    // still returns an item and the error comes through the engine.
    component.setData("import QtQuick\nItem { width: undefinedThing.width }", QUrl(QStringLiteral("file:///virtual/Broken.qml")));
    std::unique_ptr<QObject> item(component.create());
    ASSERT_NE(item, nullptr); // the screen still exists: the app goes on
    ASSERT_EQ(recorder.contexts(), QStringList{QStringLiteral("qml")});
    EXPECT_TRUE(recorder.messages().at(0).contains(QStringLiteral("undefinedThing")));
}

TEST(UiErrorHooks, AToolkitWarningIsALogRecordAndNoErrorReport)
{
    korvo::testing::RecordingReporter recorder;
    const auto log = std::make_shared<AppLog>();
    QQmlEngine engine;
    installUiErrorHooks(engine, log);
    // The toolkit warns about a binding loop and goes on; the script error
    // beside it is the screen's own.
    QQmlComponent component(&engine);
    // width and height each depend on the other, which gives the toolkit's warning, while the
    // third binding fails as a script error. One load thus feeds both routes.
    component.setData("import QtQuick\nItem { width: height + 1; height: width + 1\n"
                      "property int broken: undefinedThing.width }",
                      QUrl(QStringLiteral("file:///virtual/Bar.qml")));
    std::unique_ptr<QObject> item(component.create());
    ASSERT_NE(item, nullptr) << qPrintable(component.errorString());
    // Exactly one record: the script error must not be logged here too. The assert also guards the
    // at(0) reads below.
    ASSERT_EQ(log->size(), 1) << qPrintable(recorder.messages().join(u'|'));
    EXPECT_EQ(log->history().at(0).level, LogLevel::Warning);
    EXPECT_TRUE(log->history().at(0).message.contains(QStringLiteral("Binding loop")));
    ASSERT_EQ(recorder.contexts(), QStringList{QStringLiteral("qml")});
    EXPECT_TRUE(recorder.messages().at(0).contains(QStringLiteral("undefinedThing")));

    // A popup asked to open outside any window, as the toolkit words it.
    QQmlError popup;
    popup.setUrl(QUrl(QStringLiteral("qrc:/qt/qml/Korvo/DesignSystem/components/panels/PanelTitleBar.qml")));
    popup.setDescription(QStringLiteral("QML ToolTip: cannot find any window to open popup in."));
    popup.setMessageType(QtWarningMsg);
    // The warning names one of the app's own QML files and is still only logged: the log goes from
    // 1 to 2 and the reports stay at 1.
    reportQmlErrors({popup}, log.get());
    EXPECT_EQ(log->size(), 2);
    EXPECT_EQ(recorder.contexts().size(), 1);
}

TEST(UiErrorHooks, ExceptionFromAHostMessageHandlerIsReportedAsPlatform)
{
    korvo::testing::RecordingReporter recorder;
    channel::ChannelHub hub;
    GuardedMessenger app(std::make_unique<Forward>(hub.appSide()));
    app.setHandler("korvo/wns/events", [](channel::Bytes, channel::BinaryMessenger::Reply) {
        throw std::runtime_error("bad event");
    });
    // The handler throws before it looks at the message, so the payload does not matter. The guard
    // has to catch the exception, or it would not be reported under "platform".
    hub.hostSide().send("korvo/wns/events", channel::encodeSuccessEnvelope(channel::Value("x")), {});
    EXPECT_EQ(recorder.contexts(), QStringList{QStringLiteral("platform")});
    EXPECT_EQ(recorder.messages(), QStringList{QStringLiteral("bad event")});
}

TEST(StartupFailure, AFailedStartShowsTheFailureScreenAndIsReported)
{
    korvo::testing::RecordingReporter recorder;
    QTemporaryDir dir;
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    channel::ChannelHub hub;
    StartupServices services;
    // Plain pointers: the hub and the view are declared earlier so that they outlive the start-up
    // using them.
    services.messenger = &hub.appSide();
    services.view = &view;
    services.preferencesPath = dir.path(); // a folder: the store cannot be read
    StartedApp app;
    auto task = runGuardedStartup(services, app);
    QCoro::waitFor(task);
    // Checks only that a "zone" report is among those made; a failed start may report more than
    // once.
    EXPECT_TRUE(recorder.contexts().contains(QStringLiteral("zone")));
    EXPECT_EQ(view.source().fileName(), QStringLiteral("StartupFailure.qml"));
    // A source is set even when its file fails to load, so the status and the root object show
    // that the failure screen was really built.
    EXPECT_EQ(view.status(), QQuickView::Ready);
    ASSERT_NE(view.rootObject(), nullptr);
}
