#pragma once
// What the method sheets compute: the add sheet's starting name, keyboard
// and checks, the timing sheet's rows and the method sheet's rows. Pure
// functions over the setup, so the tables are tested without a sheet.

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

struct NotifySelf;
struct NotifyMethod;
struct NotifyChannel;

// What the user chose in a method's sheet.
enum class MethodSheetAction { setTiming, rename, verify, toggleStatusUpdates, remove };

// What the add sheet closes with.
struct NotifyMethodDraft {
    QString label;
    QString value;
    friend bool operator==(const NotifyMethodDraft &, const NotifyMethodDraft &) = default;
};

} // namespace korvo
