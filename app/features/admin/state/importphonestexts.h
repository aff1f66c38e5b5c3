#pragma once
// The phone import's own texts: the section, its row, the sheet and the
// sentences built from a report.

#include "domain/session/importphonesreport.h"

#include <QString>

namespace korvo {

namespace importphonestexts {

inline constexpr char16_t sectionTitle[] = u"On-call phone numbers";
inline constexpr char16_t sectionDescription[] =
    u"Use people's verified on-call text numbers for verification codes.";
inline constexpr char16_t cardHeader[] = u"Import";
inline constexpr char16_t cardCaption[] =
    u"Copies each verified on-call text number in as that person's backup for verification codes. "
    u"A number someone already has is never replaced.";
inline constexpr char16_t rowTitle[] = u"Import on-call phone numbers";
inline constexpr char16_t rowSubtitle[] = u"Shows what would change first. Nothing is written until you tap Import.";
inline constexpr char16_t sheetTitle[] = u"Import on-call phone numbers";
inline constexpr char16_t checking[] = u"Checking every site's on-call numbers\u2026";
inline constexpr char16_t done[] = u"Done";
inline constexpr char16_t close[] = u"Close";
inline constexpr char16_t cancel[] = u"Cancel";
inline constexpr char16_t tryAgain[] = u"Try again";
inline constexpr char16_t importLabel[] = u"Import";
inline constexpr char16_t notChecked[] = u"Not checked";
inline constexpr char16_t noMatchingSignIn[] = u"No matching sign-in: ";

} // namespace importphonestexts

// "<n> to import · <n> already set · <n> not matched" (" imported" once written).
[[nodiscard]] QString importPhonesCounts(const ImportPhonesSite &site, bool dryRun);
// Why a site could not be checked: fixed sentences for the backend's codes,
// the backend's own sentence otherwise.
[[nodiscard]] QString importPhonesSiteError(const QString &error);
// The sentence above the sites: what would change, or what changed.
[[nodiscard]] QString importPhonesLead(const ImportPhonesReport &report);

} // namespace korvo
