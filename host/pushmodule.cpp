/*
 * Finds out at start-up whether push can work, registers for it, and turns each channel request
 * into one ChannelOutcome. Initialize and RegisterForPush record the state that CreateChannel
 * reads: a runtime error, missing support or a failed registration refuses the request at once,
 * before a channel is asked for. Otherwise the request's completion handler and a timer share one
 * Pending, and whichever offers an outcome first gives the answer.
 */
#include "pushmodule.h"

#include "eventchannel.h"
#include "hosttext.h"
#include "pushlog.h"

#include <QUuid>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace korvo::win {

using namespace korvo::host;

namespace {

// One channel request, shared by the request code, the completion handler
// and the timer; the first outcome offered wins.
struct Pending {
    std::atomic<bool> done{false};
    std::function<void(ChannelOutcome)> callback;
};

void Offer(const std::shared_ptr<Pending> &pending, ChannelOutcome outcome)
{
    // exchange returns the previous value, so just one caller sees false and goes on. That caller
    // alone touches the callback, which therefore needs no lock.
    if (pending->done.exchange(true))
        return;
    // Moved out so that the callback's captures end with this call; the timer may hold on to
    // pending until the time-out.
    auto callback = std::move(pending->callback);
    callback(std::move(outcome));
}

ChannelOutcome Failure(std::string code, std::string message) { return {std::move(code), std::move(message), {}}; }

std::string ErrorText(const PlatformError &e) { return FormatHresult(e.code()) + ": " + e.what(); }

// The 8-4-4-4-12 hexadecimal form, without braces.
QUuid ParseRemoteId(const QString &text)
{
    bool valid = text.size() == 36;
    for (qsizetype i = 0; valid && i < text.size(); ++i) {
        // Groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 13 (8 + 1 + 4), 18 and 23, and
        // make 36 characters in all.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const QChar c = text.at(i);
        valid = dash ? c == u'-' : (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'));
    }
    // The exception ends in CreateChannel's catch-all, so a malformed identifier answers the
    // request with the code "channel".
    if (!valid)
        throw std::invalid_argument("remote identifier is not a GUID");
    return QUuid::fromString(text);
}

// Success has two levels: the operation must have completed, and its result must carry the success
// status too. GetResults may throw, so the catch blocks offer an outcome as well and the request
// is answered on each path.
void OnChannelCompleted(const std::shared_ptr<Pending> &pending, ChannelRequest &request, AsyncStatus status)
{
    try {
        if (status == AsyncStatus::Completed) {
            const ChannelResult result = request.GetResults();
            if (result.status == kChannelCompletedSuccess) {
                Offer(pending, {{}, {}, WideToUtf8(result.uri)});
            } else {
                Offer(pending, Failure("channel", "CreateChannelAsync CompletedFailure status=" +
                                                      std::to_string(result.status) +
                                                      " hr=" + FormatHresult(result.extendedError)));
            }
            return;
        }
        // The timer cancels the request before it offers its own outcome, so a Canceled completion
        // can get in first. Both use the code "timeout", and the application sees the same code
        // whichever wins.
        const auto code = static_cast<std::int32_t>(status);
        Offer(pending, Failure(status == AsyncStatus::Canceled ? "timeout" : "channel",
                               "CreateChannelAsync ended with status " + std::to_string(code)));
    } catch (const PlatformError &e) {
        Offer(pending, Failure("channel", ErrorText(e)));
    } catch (...) {
        Offer(pending, Failure("channel", "CreateChannelAsync completion threw"));
    }
}

} // namespace

PushModule::PushModule(PushPlatform &push, PackageIdentity &identity, Elevation &elevation, PoolTimer &timer,
                       QString remoteId)
    : m_push(push), m_identity(identity), m_elevation(elevation), m_timer(timer), m_remoteId(std::move(remoteId))
{
}

void PushModule::Initialize(const BootstrapResult &bootstrap, bool registerNow)
{
    // Findings of an earlier call are dropped, but m_registered is kept, so Unregister can still
    // undo a registration made before.
    m_registerDue = false;
    m_supported = false;
    m_packaged = false;
    m_elevated = false;
    m_runtimeError.reset();
    m_registerError.reset();
    m_packageFamilyName.clear();
    m_appUserModelId.clear();
    if (bootstrap.failed)
        m_runtimeError = bootstrap.hr;

    // Read even when the bootstrap failed, because the capabilities report identity and elevation
    // in that case too.
    m_packaged = m_identity.HasPackageIdentity();
    m_elevated = m_elevation.IsElevated();
    if (m_packaged) {
        m_packageFamilyName = m_identity.PackageFamilyName();
        m_appUserModelId = m_identity.AppUserModelId();
    }
    PushLog(Info, m_packaged ? "package identity: YES " + WideToUtf8(m_packageFamilyName) : "package identity: NO");
    PushLog(Info, m_elevated ? "elevated: YES" : "elevated: NO");

    if (bootstrap.failed) {
        PushLog(Error, "Windows App Runtime bootstrap FAILED " + FormatHresult(bootstrap.hr) +
                           " \u2014 push disabled for this launch");
        return;
    }

    try {
        m_supported = m_push.IsSupported();
        PushLog(Info, m_supported ? "IsSupported: true" : "IsSupported: false");
    } catch (const PlatformError &e) {
        m_runtimeError = e.code();
        PushLog(Error, "Windows App Runtime not reachable: IsSupported() threw " + ErrorText(e));
        return;
    } catch (...) {
        m_runtimeError = kEFail;
        PushLog(Error, "Windows App Runtime not reachable: IsSupported() threw");
        return;
    }

    if (!m_supported)
        return;
    if (registerNow)
        RegisterForPush();
    else
        m_registerDue = true;
}

void PushModule::RegisterIfDue()
{
    if (!m_registerDue)
        return;
    // Cleared before the attempt, so the deferred registration runs once. If it fails, later
    // channel requests are refused from m_registerError instead of registering again.
    m_registerDue = false;
    RegisterForPush();
}

void PushModule::RegisterForPush()
{
    try {
        // The handler is in place before Register, so a push that arrives right after the
        // registration finds it.
        m_push.SetPushReceivedHandler([](std::string payload) {
            try {
                RelayForegroundPush(std::move(payload));
            } catch (const PlatformError &e) {
                PushLog(Error, "PushReceived handler failed " + FormatHresult(e.code()));
            }
        });
        m_push.Register();
        m_registered = true;
        PushLog(Info, "Register() OK");
    } catch (const PlatformError &e) {
        // Kept for CreateChannel, which answers "elevated" for kCoEWrongServerIdentity and
        // "channel" for other codes.
        m_registerError = e.code();
        std::string line = "Register() FAILED " + ErrorText(e);
        if (e.code() == kCoEWrongServerIdentity)
            line += " (elevated or Session 0 \u2014 WNS refuses this process)";
        PushLog(Error, line);
    } catch (...) {
        m_registerError = kEFail;
        PushLog(Error, "Register() FAILED (unknown exception)");
    }
}

void PushModule::CreateChannel(std::function<void(ChannelOutcome)> callback)
{
    // A request before the deferred registration registers first.
    RegisterIfDue();
    // The order of the refusals matters: after a runtime error m_supported is false as well, and
    // testing it first would report "unsupported" and hide the real cause. Refusals run the
    // callback on the calling thread, before this method returns.
    if (m_runtimeError) {
        callback(Failure("runtime", "Windows App Runtime bootstrap failed " + FormatHresult(*m_runtimeError)));
        return;
    }
    if (!m_supported) {
        callback(Failure("unsupported", "PushNotificationManager.IsSupported() is false"));
        return;
    }
    if (m_registerError && *m_registerError == kCoEWrongServerIdentity) {
        callback(Failure("elevated", "PushNotificationManager.Register() " + FormatHresult(*m_registerError) +
                                         " CO_E_WRONG_SERVER_IDENTITY (elevated or Session 0)"));
        return;
    }
    if (m_registerError) {
        callback(Failure("channel", "PushNotificationManager.Register() failed " + FormatHresult(*m_registerError)));
        return;
    }

    auto pending = std::make_shared<Pending>();
    // The callback has moved into pending, so from here on each path, the catch blocks included,
    // has to answer through Offer.
    pending->callback = std::move(callback);
    try {
        std::shared_ptr<ChannelRequest> request = m_push.CreateChannelAsync(ParseRemoteId(m_remoteId));
        PushLog(Info, "CreateChannelAsync started");
        request->SetCompleted(
            [pending](ChannelRequest &finished, AsyncStatus status) { OnChannelCompleted(pending, finished, status); });
        // Not kept and not stopped: when the request answers first, the
        // timer's outcome is dropped by the once rule.
        m_timer.CreateTimer(
            [pending, request] {
                // The captures keep the request alive until the timer lets go of them, even if it
                // was answered long before. An outcome offered then is dropped, but Cancel is
                // still called on the finished request.
                try {
                    request->Cancel();
                } catch (...) {
                    // The outcome below answers the request either way.
                }
                Offer(pending, Failure("timeout", "no WNS channel within 300 s"));
            },
            kChannelTimeout);
    } catch (const PlatformError &e) {
        // If the throw comes after the request has started, for example from CreateTimer, this
        // offer settles it and a later completion is dropped.
        Offer(pending, Failure("channel", ErrorText(e)));
    } catch (...) {
        Offer(pending, Failure("channel", "CreateChannelAsync threw"));
    }
}

void PushModule::Unregister()
{
    // A registration still waiting is given up, so a later RegisterIfDue does nothing.
    m_registerDue = false;
    if (!m_registered)
        return;
    // Cleared before the call, so a failed attempt is logged and not repeated by a second
    // Unregister.
    m_registered = false;
    try {
        m_push.Unregister();
        PushLog(Info, "PushNotificationManager.Unregister() OK");
    } catch (const PlatformError &e) {
        PushLog(Warn, "PushNotificationManager.Unregister() failed " + FormatHresult(e.code()));
    } catch (...) {
        PushLog(Warn, "PushNotificationManager.Unregister() threw");
    }
}

} // namespace korvo::win
