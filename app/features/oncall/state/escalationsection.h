#pragma once
// What the Escalation section shows of each policy: the policy card's
// caption and rows, the timeline card "IF NOBODY ACKNOWLEDGES", the facts
// card "THIS POLICY", and the words for a step's destinations. Pure
// functions of the board.

#include "features/oncall/data/oncallboard.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo {

// A read-only row of the section's cards.
struct EscalationRow {
    QString title;
    QString subtitle;
    QString value;
    bool attention = false;
    bool operator==(const EscalationRow &) const = default;
};

struct EscalationTimeline {
    QList<EscalationRow> rows;
    // Every row keeps an empty leading slot, so rows with and without the
    // attention glyph line up.
    bool leadingSlot = false;
    bool operator==(const EscalationTimeline &) const = default;
};

namespace escalationSectionTexts {
inline const QString emptyHeader = QStringLiteral("ESCALATION");
inline const QString emptyTitle = QStringLiteral("No escalation policies");
inline const QString noStepsTitle = QStringLiteral("This chain has no steps");
inline const QString noStepsSubtitle = QStringLiteral(
    "An alarm would be raised and nobody would be told. The alerting system raises no warning of its own for this.");
inline const QString adminNoteTitle = QStringLiteral("Only client admins can change the chain");
inline const QString adminNoteSubtitle = QStringLiteral(
    "A chain with no working step leaves the whole plant with nobody paged, so only a client admin can change it.");
inline const QString addStepLabel = QStringLiteral("Add a step");
inline const QString deleteLabel = QStringLiteral("Delete this policy");
inline const QString timelineHeader = QStringLiteral("IF NOBODY ACKNOWLEDGES");
inline const QString timelineCaption =
    QStringLiteral("When each step pages, counted from the alarm, while nobody has acknowledged it.");
inline const QString factsHeader = QStringLiteral("THIS POLICY");
} // namespace escalationSectionTexts

// "The alerting system holds no escalation chain for <site>, …".
[[nodiscard]] QString noPoliciesSubtitle(const QString &siteName);

// Whether the target is paged: its own notPaged flag decides when it has
// one; else a person the board marks as a demo account or not paged is not.
[[nodiscard]] bool chainTargetPaged(const OnCallBoard &board, const ChainTarget &target);
// The labels of the step's paged targets; none when the step pages nobody,
// and all its labels when none counts as paged but the alerting system says
// the step pages someone.
[[nodiscard]] QStringList pagedLabels(const OnCallBoard &board, const ChainStep &step);

// The policy card's caption: fixture, live or draft.
[[nodiscard]] QString policyCaption(const ChainPolicy &policy, const QString &siteName);
// "This chain has no steps" shows for a policy without steps that is no fixture.
[[nodiscard]] bool showsNoStepsRow(const ChainPolicy &policy);
// The timeline card shows for a live policy with steps.
[[nodiscard]] bool showsTimeline(const ChainPolicy &policy);

[[nodiscard]] EscalationTimeline escalationTimeline(const OnCallBoard &board, const ChainPolicy &policy);
// Steps, Repeat, Steps reaching nobody, Used by.
[[nodiscard]] QList<EscalationRow> policyFacts(const ChainPolicy &policy);

// "person", "schedule", "rotation", "other destination".
[[nodiscard]] QString chainTargetKindWordLower(const QString &kind);
// The step's destinations in words, with who they reach now.
[[nodiscard]] QString stepSubtitle(const ChainStep &step);

} // namespace korvo
