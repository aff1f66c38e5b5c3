#pragma once

namespace korvo::modal::texts {

// The modal helpers' own words.
inline constexpr char16_t kClose[] = u"Close";
inline constexpr char16_t kDismiss[] = u"Dismiss";
inline constexpr char16_t kCancel[] = u"Cancel";
inline constexpr char16_t kOk[] = u"OK";
// Headers of the pickers when the caller gives no help text.
inline constexpr char16_t kSelectDate[] = u"Select date";
inline constexpr char16_t kEnterTime[] = u"Enter time";
inline constexpr char16_t kHour[] = u"Hour";
inline constexpr char16_t kMinute[] = u"Minute";
inline constexpr char16_t kPreviousMonth[] = u"Previous month";
inline constexpr char16_t kNextMonth[] = u"Next month";

} // namespace korvo::modal::texts
