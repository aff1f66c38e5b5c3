#pragma once
// Snack bars: a short message at the bottom of the window, shown by the
// window's modal host, so any view can report the outcome of an action
// without owning a bar of its own.

#include <QString>

class QQuickItem;

namespace korvo::modal {

inline constexpr int kSnackBarDurationMs = 4000;
inline constexpr double kSnackBarMaxWidth = 560;

// Shows `text` (plain text) in the snack bar of the window showing `context`;
// does nothing, with a warning, when `context` is in no QML window.
void showSnackBar(QQuickItem *context, QString text);

} // namespace korvo::modal
