#pragma once
// What the method sheets compute: the add sheet's form and its checks, the
// rename check, the timing sheet's rows and the method sheet's rows, and the
// texts of the small status elements. Pure functions over the setup, so the
// tables are tested without a sheet.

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

// The keyboard of the destination input.
enum class NotifyKeyboard { text, phone, email, url };

// The add sheet as the channel and the site give it.
struct AddMethodForm {
    QString title;       // "Add {singular}"
    QString fieldLabel;  // destinationFieldLabel
    QString help;        // the channel's hint
    QString placeholder;
    QString prefix;
    NotifyKeyboard keyboard = NotifyKeyboard::text;
    QString initialName; // "Cell", "Phone", "Email" or "Contact"
    QString caption;     // the code promise
    QString disclaimer;
    friend bool operator==(const AddMethodForm &, const AddMethodForm &) = default;
};

[[nodiscard]] AddMethodForm addMethodForm(const NotifySelf &self, const NotifyChannel &channel,
                                          const QString &siteName);
[[nodiscard]] QString initialMethodName(const QString &channel);
// "tel" phone, "email" e-mail, "url" web address, anything else plain text.
[[nodiscard]] NotifyKeyboard keyboardFor(const std::optional<QString> &inputType);

// A submit of the add sheet: each field's message (empty when valid) and,
// when both are valid, the trimmed result.
struct AddMethodCheck {
    QString destinationMessage;
    QString nameMessage;
    std::optional<NotifyMethodDraft> draft;
};
[[nodiscard]] AddMethodCheck checkAddMethod(const QString &fieldLabel, const QString &destination,
                                            const QString &name);
// "Give it a name" for a blank name, else empty.
[[nodiscard]] QString nameMessage(const QString &name);
[[nodiscard]] QString renameCaption(const QString &display);

// One select row of the timing sheet.
struct FiresRow {
    QString title;
    QString subtitle;
    bool selected = false;
    QList<int> minutes;
    friend bool operator==(const FiresRow &, const FiresRow &) = default;
};
// The kept custom timing first (when no preset matches a non-empty list),
// then the five presets.
[[nodiscard]] QList<FiresRow> firesRows(const QList<int> &current);
[[nodiscard]] QString firesTitle(const QString &label);

// The method sheet's rows.
struct MethodSheetContent {
    QString title;          // the method's label
    QString channelTitle;   // channelLabel
    QString channelLine;    // methodReading's line
    QString channelValue;   // methodReading's value
    bool channelAttention = false;
    // "Enter the code" (unverified) or "Send a new code" (stopped); none otherwise.
    std::optional<QString> codeRowTitle;
    QString codeRowSubtitle;
    QString timingValue;    // firesPhrase
    bool timingAttention = false;
    QString renameValue;
    bool showsStatusUpdates = false;
    bool statusUpdatesOn = false;
    QString removeSubtitle;
    friend bool operator==(const MethodSheetContent &, const MethodSheetContent &) = default;
};
[[nodiscard]] MethodSheetContent methodSheetContent(const NotifySelf &self, const NotifyMethod &method,
                                                    const QString &siteName);

namespace notifysheettexts {
[[nodiscard]] QString cancel();
[[nodiscard]] QString sendMeACode();
[[nodiscard]] QString nameItLabel();
[[nodiscard]] QString renameTitle();
[[nodiscard]] QString nameLabel();
[[nodiscard]] QString save();
[[nodiscard]] QString firesCaption();
[[nodiscard]] QString settingsHeader();
[[nodiscard]] QString whenItReachesYou();
[[nodiscard]] QString renameRow();
[[nodiscard]] QString statusUpdatesTitle();
[[nodiscard]] QString statusUpdatesSubtitle();
[[nodiscard]] QString removeHeader();
[[nodiscard]] QString removeRow();
[[nodiscard]] QString setUpNotProof();
[[nodiscard]] QString noSiteTitle();
[[nodiscard]] QString noSiteSubtitle();
[[nodiscard]] QString tryAgain();
[[nodiscard]] QString tryAgainSemantic();
} // namespace notifysheettexts

} // namespace korvo
