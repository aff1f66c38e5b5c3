/*
 * Holds the overlay's fixed English wording as UTF-16 constants, which the view model turns into
 * QString values on request.
 */
#pragma once
// The update overlay's texts.

namespace korvo::updatetexts {

inline constexpr char16_t downloading[] = u"Downloading update\u2026";
inline constexpr char16_t stalled[] = u"The update download stalled.";
inline constexpr char16_t retry[] = u"Retry";
inline constexpr char16_t readyTitle[] = u"Update ready";
// The compiler joins the two literals into one, so the blank that ends the first keeps "app" and
// "will" apart.
inline constexpr char16_t readyBody[] = u"A new version of Fernlo has been downloaded. It installs in a few seconds \u2014 the app "
                                        u"will close and reopen itself to finish.";
inline constexpr char16_t later[] = u"Later";
inline constexpr char16_t installAndReopen[] = u"Install & reopen";
inline constexpr char16_t bannerBody[] = u"Restart Fernlo to apply the latest version.";
inline constexpr char16_t dismiss[] = u"Dismiss";

} // namespace korvo::updatetexts
