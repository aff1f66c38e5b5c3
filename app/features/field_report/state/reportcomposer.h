#pragma once
// The report composer's state and every text it shows: the capture being
// read, the captured report with the user's category, note and marks, a
// send under way, and the outcome once filed. Pure values: the view model
// keeps one state and shows the view built from it.

#include "features/field_report/data/fieldreport.h"
#include "features/field_report/data/reportanswers.h"
#include "features/field_report/state/reportmarkup.h"
#include "features/field_report/state/reportoutboxdrainer.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

struct ComposerCategoryText {
    ReportCategory category = ReportCategory::other;
    QString title;
    QString line;
};
// One row per category, in the order of ReportCategory.
[[nodiscard]] QList<ComposerCategoryText> composerCategories();

// Something will not load when a panel of the report's page failed;
// something else otherwise.
[[nodiscard]] ReportCategory suggestedCategory(const FieldReport &report);

// The receipt view: heading, the line under it and, for a report the
// backend already had, the line that says so. None (the report waits in the
// outbox) reads "Saved on this device" with the queued sentence.
struct ComposerReceiptText {
    QString heading;
    QString line;
    std::optional<QString> duplicateLine;
    bool operator==(const ComposerReceiptText &) const = default;
};
[[nodiscard]] ComposerReceiptText composerReceiptText(const std::optional<ReportReceipt> &receipt);

// The error under the note for a report the backend refused for good: it
// was not saved, and the backend's words say why.
[[nodiscard]] QString composerRefusalText(const FileOutcome &outcome);
// Any other failure to file.
[[nodiscard]] QString composerSaveFailedText();

inline constexpr int composerNoteLimit = 2000;

struct ComposerState {
    enum class Phase { gathering, captureFailed, ready, sent };

    Phase phase = Phase::gathering;
    std::optional<FieldReport> report;
    ReportCategory category = ReportCategory::other;
    ReportMarkup markup;
    bool sending = false;
    // Once sent: the receipt, none while the report waits in the outbox.
    std::optional<ReportReceipt> receipt;
    std::optional<QString> errorText;

    // The capture's result; ignored once the composer has moved past gathering.
    [[nodiscard]] ComposerState captured(FieldReport captured) const;
    [[nodiscard]] ComposerState captureFailed() const;
    // "Send report" may be pressed.
    [[nodiscard]] bool canSend() const { return phase == Phase::ready && report && !sending; }
};

// What the composer shows for `state`.
struct ComposerTexts {
    QString title;
    QString subtitle;
    QString markLine;        // the hint while unmarked, else the marks' summary
    QString evidenceLine;    // the evidence that is there, joined by " · "
    QString alwaysLine;
    QString footerLabel;     // "Send report", "Sending…" or "Done"
};
[[nodiscard]] ComposerTexts composerTexts(const ComposerState &state);

namespace composertext {
QString closeTooltip();
QString safetyHeading();
QString safetyBody();
QString gathering();
QString captureFailed();
QString markItUp();
QString attachedHeading();
QString categoryQuestion();
QString noteLabel();
QString noteHint();
} // namespace composertext

} // namespace korvo
