#pragma once

namespace korvo {

// The device's permission to show this app's notifications.
enum class PushPermission {
    authorized,    // allowed
    denied,        // switched off by the user, a policy or the app's declaration
    notDetermined, // undecided or unreadable
};

} // namespace korvo
