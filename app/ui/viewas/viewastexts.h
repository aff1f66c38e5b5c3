#pragma once
// The texts of the view-as start: the confirm sheet's and the sentence of a
// failed start.

#include <QString>

#include <exception>
#include <optional>

namespace korvo::viewastexts {

// "View as <name>?"
[[nodiscard]] QString confirmTitle(const QString &displayName);
[[nodiscard]] QString confirmText();
[[nodiscard]] QString reasonLabel();
[[nodiscard]] QString cancel();
[[nodiscard]] QString startViewing();
// "Start viewing as <name>", the spoken label of the start button.
[[nodiscard]] QString startViewingSpoken(const QString &displayName);
inline constexpr int kReasonMaxLength = 200;

// The reason to send: the text trimmed, none when that is empty.
[[nodiscard]] std::optional<QString> confirmedReason(const QString &text);

} // namespace korvo::viewastexts

namespace korvo {

// The sentence shown when a start fails: "Couldn't start viewing as them. Try
// again." for an answer the backend refused (ApiException); otherwise the
// team sentence of the failure, chosen by its exact type.
[[nodiscard]] QString viewAsErrorText(const std::exception_ptr &error);

} // namespace korvo
