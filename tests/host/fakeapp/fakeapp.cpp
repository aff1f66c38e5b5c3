// A stand-in application module for the host's process tests. It reports
// what the host gave it on stdout and, depending on KORVO_FAKE_APP, starts
// and closes the window ("run", the default), only puts content in ("idle"),
// reports its first frame and closes the window once push is registered
// ("frame"), or refuses to start ("fail").
#include <korvo/channel/channels.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <cstdio>
#include <string>

using namespace korvo::channel;

namespace {

std::string describe(const Value &v)
{
    if (v.isNull())
        return "null";
    if (const auto *b = v.get<bool>())
        return *b ? "true" : "false";
    if (const auto *s = v.get<std::string>())
        return *s;
    if (const auto *i = v.get<std::int64_t>())
        return std::to_string(*i);
    if (const auto *m = v.get<ValueMap>()) {
        std::string out;
        for (const auto &[k, item] : *m)
            out += (out.empty() ? "" : " ") + describe(k) + "=" + describe(item);
        return out;
    }
    return "?";
}

void say(const std::string &line)
{
    std::printf("fake-app: %s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int korvo_app_main(const KorvoHostApi *host)
{
    const QByteArray mode = qgetenv("KORVO_FAKE_APP");
    if (mode == "fail")
        return 3;

    auto *view = static_cast<QQuickView *>(host->view);
    say("title=" + view->title().toStdString() + " size=" + std::to_string(view->width()) + "x" +
        std::to_string(view->height()) + " pos=" + std::to_string(view->x()) + "," + std::to_string(view->y()) +
        " visible=" + (view->isVisible() ? "1" : "0"));
    std::string args;
    for (int i = 0; i < host->argc; ++i)
        args += (i ? "|" : "") + std::string(host->argv[i]);
    say("args=" + args);
    const QByteArray patch = qgetenv("KORVO_CODE_PUSH_PATCH");
    say("code-push patch=" + (patch.isNull() ? std::string("none") : patch.toStdString()));

    if (mode == "frame") {
        static auto *messenger = new HostApiMessenger(*host);
        static auto *events = new EventChannel(*messenger, "korvo/wns/events");
        events->listen({}, {[view](const Value &e) {
                                const std::string line = describe(e);
                                say("event " + line);
                                if (line.find("message=Register() OK") != std::string::npos)
                                    QTimer::singleShot(0, view, [view] { view->close(); });
                            },
                            {}, {}});
        auto *context = new QObject(view);
        // Queued, as the host's own first-frame work is: printed in turn with it.
        QObject::connect(
            view, &QQuickWindow::frameSwapped, context,
            [context] {
                say("frame");
                context->deleteLater();
            },
            Qt::QueuedConnection);
    } else if (mode != "idle") {
        // Live as long as the process: the host's channels outlive the window.
        static auto *messenger = new HostApiMessenger(*host);
        static auto *wns = new MethodChannel(*messenger, "korvo/wns");
        static auto *events = new EventChannel(*messenger, "korvo/wns/events");
        events->listen({}, {[](const Value &e) { say("event " + describe(e)); }, {}, {}});
        wns->invoke("capabilities", {}, [](std::optional<MethodResult> r) {
            say("capabilities " + (r ? describe(r->value) : std::string("missing")));
        });
        wns->invoke("CreateChannel", {}, [](std::optional<MethodResult> r) {
            say(r ? "CreateChannel answered" : "CreateChannel not implemented");
        });
        QObject::connect(view, &QWindow::visibleChanged, view, [view](bool visible) {
            if (!visible)
                return;
            say("shown");
            // Answers come in order: once this one is here, the others are too.
            wns->invoke("initialActivation", {}, [view](std::optional<MethodResult>) {
                QTimer::singleShot(0, view, [view] { view->close(); });
            });
        });
    }

    new QQuickItem(view->contentItem()); // owned by the view
    return 0;
}
