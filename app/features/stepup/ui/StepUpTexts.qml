pragma Singleton
import QtQuick

// The fixed labels that the step-up views only lay out. Sentences that C++
// chooses are in stepupviewtexts.h.
QtObject {
    readonly property string codeFieldLabel: "6-digit code"
    readonly property string sendNewCode: "Send a new code"
    readonly property string checkCode: "Check code"
    readonly property string back: "Back"
    readonly property string cancel: "Cancel"
    readonly property string waitingForApproval: "Waiting for approval\u2026"
    readonly property string approveTitle: "Approve this?"
    readonly property string checkingRequest: "Checking the request\u2026"
    readonly property string deny: "Deny"
    readonly property string approve: "Approve"
    readonly property string done: "Done"
}
