#pragma once
// What a CodeEntryBody asks of the view that shows it.
//
// The body (QML, Korvo.StepUp) takes:
//   title            the body's title
//   message          the sentence above the field, naming where the code went
//   initialCooldown  whole seconds before "Send a new code" may be used (0: at once)
//   backLabel        the label of the back button ("Back", "Not now")
//   owner            a QObject that also derives from CodeEntryOwner
// e.g. CodeEntryBody { title: "Check your phone"; message: ...; initialCooldown: 30;
//                      backLabel: "Back"; owner: sheetModel }
// It checks the code's form itself; a code of exactly six digits goes to
// verify(). A failure of verify() or resend() is shown as the step-up
// sentence of the failure (stepUpErrorText); a StepUpException from resend()
// carrying a positive retry-after restarts the countdown instead.

#include <QCoroTask>
#include <QString>

#include <chrono>

namespace korvo {

class CodeEntryOwner {
public:
    virtual ~CodeEntryOwner() = default;
    // Checks the code; throws the failure to show. On success the owner
    // closes or replaces the body.
    virtual QCoro::Task<> verify(QString code) = 0;
    // Asks for a new code; the wait before the next one may be asked.
    virtual QCoro::Task<std::chrono::seconds> resend() = 0;
    // Leaves the code entry.
    virtual void back() = 0;
};

} // namespace korvo
