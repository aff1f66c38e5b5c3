#pragma once
// The C boundary between the host program and the application module: the
// host fills a KorvoHostApi and hands it to the module's one exported entry
// point. Nothing but bytes and opaque handles crosses it.

#include <stddef.h>
#include <stdint.h>

extern "C" {

// Called exactly once per message, possibly later. `handled` is 0 when nobody
// serves the channel (then data is null).
typedef void (*KorvoReplyFn)(void *reply_ctx, const uint8_t *data, size_t size, int handled);

// A handler for messages on one channel. It answers through `reply` exactly once.
typedef void (*KorvoMessageFn)(void *handler_ctx, const uint8_t *data, size_t size, KorvoReplyFn reply,
                               void *reply_ctx);

// Releases a handler context once the handler is replaced or removed.
typedef void (*KorvoReleaseFn)(void *handler_ctx);

struct KorvoHostApi {
    uint32_t struct_size;
    void *host_ctx;
    // Sends a message from the application to a channel the host serves.
    void (*send)(void *host_ctx, const char *channel, const uint8_t *data, size_t size, KorvoReplyFn reply,
                 void *reply_ctx);
    // Sets (or, with a null handler, removes) the application's handler for
    // messages that the host sends on `channel`.
    void (*set_handler)(void *host_ctx, const char *channel, KorvoMessageFn handler, void *handler_ctx,
                        KorvoReleaseFn release);
    // The engine's view: a QQuickView owned by the host.
    void *view;
    // The plug-in registry of the engine (opaque to the application).
    void *plugin_registry;
    // Command-line arguments after the program path, UTF-8.
    int argc;
    const char *const *argv;
};

// The application module's entry point. Answers 0 when the application has
// started (its start-up continues asynchronously), anything else when it
// could not.
typedef int (*KorvoAppEntryFn)(const KorvoHostApi *host);

#define KORVO_APP_ENTRY_SYMBOL "korvo_app_main"

} // extern "C"
