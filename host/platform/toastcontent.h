#pragma once
// Reading a toast payload (the toast XML that the app's notifications and
// pushed toasts carry) back into what a desktop notification shows.

#include <QString>

namespace korvo::host {

struct ToastContent {
    QString launch; // the toast's launch argument; empty without one
    QString title;  // the first text line
    QString body;   // the second text line
};

// Throws PlatformError (E_INVALIDARG) for a payload that is not well-formed
// XML or whose root is not a toast.
[[nodiscard]] ToastContent ParseToastXml(const QString &xml);

} // namespace korvo::host
