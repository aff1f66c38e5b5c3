/*
 * Opens a shared library and looks up its entry symbol, turning a failure of either step into a
 * result with a null entry and a message.
 */
#include "appmodule.h"

#include <dlfcn.h>

namespace korvo::host {

AppModule LoadAppModule(const QString &path)
{
    const QByteArray file = path.toLocal8Bit();
    // RTLD_NOW resolves undefined functions at once, so a missing one fails here rather than at
    // its first call.
    void *handle = ::dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *reason = ::dlerror();
        return {nullptr, "korvo: cannot load the application module " + file.toStdString() + ": " +
                             (reason ? reason : "unknown error")};
    }
    ::dlerror();
    void *symbol = ::dlsym(handle, KORVO_APP_ENTRY_SYMBOL);
    // The loader's error decides first, and a symbol found at a null address is refused too.
    if (const char *reason = ::dlerror(); reason || !symbol) {
        const std::string why = reason ? reason : "the symbol is null";
        // Unloaded again so that another module can take its place.
        ::dlclose(handle);
        return {nullptr, "korvo: the application module " + file.toStdString() + " has no entry point " +
                             KORVO_APP_ENTRY_SYMBOL + ": " + why};
    }
    return {reinterpret_cast<KorvoAppEntryFn>(symbol), {}};
}

} // namespace korvo::host
