// A stand-in application module for the deep-link process test: it prints
// the launch's link and every later link, and closes the window after
// KORVO_FAKE_LINKS later links (default 1).
#include <korvo/channel/channels.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <cstdio>
#include <string>

using namespace korvo::channel;

namespace {

void say(const std::string &line)
{
    std::printf("fake-app: %s\n", line.c_str());
    std::fflush(stdout);
}

std::string text(const Value &v)
{
    const auto *s = v.get<std::string>();
    return s ? *s : v.isNull() ? "none" : "?";
}

} // namespace

extern "C" __attribute__((visibility("default"))) int korvo_app_main(const KorvoHostApi *host)
{
    auto *view = static_cast<QQuickView *>(host->view);
    const int closeAfter =
        qEnvironmentVariableIsSet("KORVO_FAKE_LINKS") ? qEnvironmentVariableIntValue("KORVO_FAKE_LINKS") : 1;

    // Live as long as the process: the host's channels outlive the window.
    static auto *messenger = new HostApiMessenger(*host);
    static auto *methods = new MethodChannel(*messenger, "korvo/deeplinks");
    static auto *events = new EventChannel(*messenger, "korvo/deeplinks/events");
    static int received = 0;
    events->listen({}, {[view, closeAfter](const Value &link) {
                            say("link " + text(link));
                            if (++received == closeAfter)
                                QTimer::singleShot(0, view, [view] { view->close(); });
                        },
                        {}, {}});
    methods->invoke("getInitialLink", {}, [](std::optional<MethodResult> r) {
        say("initial " + (r && r->ok ? text(r->value) : std::string("failed")));
    });

    new QQuickItem(view->contentItem()); // owned by the view
    return 0;
}
