#pragma once
// Snack bars: a short message at the bottom of the window, shown by the
// window's modal host, so any view can report the outcome of an action
// without owning a bar of its own.

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QQuickItem;

namespace korvo::modal {

class ModalHost;

inline constexpr int kSnackBarDurationMs = 4000;
inline constexpr double kSnackBarMaxWidth = 560;

// A button on the snack bar ("Undo"). A bar with one stays until the button
// is pressed, the bar is dismissed or a newer message replaces it; `run` is
// called once, after the bar has closed, and only from the button.
struct SnackBarAction {
    QString label;
    std::function<void()> run;
};

// Shows `text` (plain text) in the snack bar of the window showing `context`;
// does nothing, with a warning, when `context` is in no QML window.
void showSnackBar(QQuickItem *context, QString text);

// The snack bar of the window that shows `context`, taken at once, so a flow
// can tell its outcome after the calling view has gone (while the window lasts).
class SnackBarMessenger {
public:
    SnackBarMessenger() = default;
    explicit SnackBarMessenger(QQuickItem *context);
    // Does nothing, with a warning, once the window has gone.
    void show(const QString &text) const;
    void show(const QString &text, SnackBarAction action) const;
    [[nodiscard]] bool available() const { return !m_host.isNull(); }

private:
    QPointer<ModalHost> m_host;
};

} // namespace korvo::modal
