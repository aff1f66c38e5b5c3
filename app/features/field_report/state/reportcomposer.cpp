/*
 * Turns the composer's state into wording and moves that state forward. composerTexts builds the
 * title, hint, evidence and button texts from a whole state, while the receipt and refusal
 * functions word the outcome of a filing. captured and captureFailed lead out of the gathering
 * phase; each returns a changed copy and leaves the state it is called on alone, so the caller
 * must store the result.
 */
#include "features/field_report/state/reportcomposer.h"

#include "features/field_report/state/evidencesummary.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

// Nothing ties this list to the enum at build time: a category added there needs its own row here
// too.
QList<ComposerCategoryText> composerCategories()
{
    return {
        {ReportCategory::wrongReading, u"A reading looks wrong"_s,
         u"A number, colour or status does not match the plant."_s},
        {ReportCategory::wontLoad, u"Something will not load"_s, u"A panel, page or list is blank, stuck or failing."_s},
        {ReportCategory::other, u"Something else"_s, u"Anything else — including an idea."_s},
    };
}

ReportCategory suggestedCategory(const FieldReport &report)
{
    const auto &panels = report.page.panels;
    // One failed panel is enough. A page without panels has none in error and so gets other;
    // wrongReading is never suggested here.
    const bool failing = std::any_of(panels.cbegin(), panels.cend(),
                                     [](const ReportPanel &p) { return p.state == ReportPanelState::error; });
    return failing ? ReportCategory::wontLoad : ReportCategory::other;
}

ComposerReceiptText composerReceiptText(const std::optional<ReportReceipt> &receipt)
{
    ComposerReceiptText text;
    // An empty humanId is treated like a missing one, so the heading never comes out empty.
    text.heading = receipt && receipt->humanId && !receipt->humanId->isEmpty() ? *receipt->humanId
                                                                              : u"Saved on this device"_s;
    // The missing receipt has to be ruled out first, because the next branch dereferences it.
    if (!receipt)
        text.line = u"There is no connection right now, so it is queued. It sends itself as soon as you are back "
                    u"online — you can close the app."_s;
    else if (receipt->slackPosted)
        text.line = u"Filed with the Fernlo software team and posted to #korvo. Everything about that screen went "
                    u"with it."_s;
    else
        text.line = u"Filed with the Fernlo software team. Everything about that screen went with it."_s;
    if (receipt && receipt->duplicate)
        text.duplicateLine = u"This one had already reached us — no second copy was made."_s;
    return text;
}

QString composerRefusalText(const FileOutcome &outcome)
{
    // Trimmed so that a blank detail falls back to the status: a detail of spaces with status 422
    // ends in "HTTP 422". With neither, the first sentence stands alone.
    QString why = outcome.detail.trimmed();
    if (why.isEmpty() && outcome.status)
        why = u"HTTP %1"_s.arg(*outcome.status);
    const QString head = u"The Fernlo software team’s server refused this report, so it was not saved."_s;
    return why.isEmpty() ? head : head + u" "_s + why;
}

QString composerSaveFailedText() { return u"Couldn’t save that report on this device. Try again."_s; }

ComposerState ComposerState::captured(FieldReport captured) const
{
    // A capture that ends late must not replace the report or the category of a composer that has
    // moved on.
    if (phase != Phase::gathering)
        return *this;
    ComposerState next = *this;
    // Has to come before the move below, after which the parameter can no longer be read.
    next.category = suggestedCategory(captured);
    next.report = std::move(captured);
    next.phase = Phase::ready;
    return next;
}

ComposerState ComposerState::captureFailed() const
{
    // A failure that arrives late leaves a ready or sent composer as it is.
    if (phase != Phase::gathering)
        return *this;
    ComposerState next = *this;
    next.phase = Phase::captureFailed;
    return next;
}

ComposerTexts composerTexts(const ComposerState &state)
{
    ComposerTexts t;
    const bool sent = state.phase == ComposerState::Phase::sent;
    t.title = sent ? u"Report filed"_s : u"Field report"_s;
    t.subtitle = sent ? u"Thank you — we have everything we need."_s
                      : u"Everything about this screen is already attached."_s;
    t.markLine = state.markup.isEmpty() ? u"Circle what is wrong, or hide anything that must not leave the plant."_s
                                        : state.markup.summary();
    // Until a report is there, the evidence line and the always line stay empty.
    if (state.report) {
        QStringList present;
        for (const EvidenceItem &item : evidenceFor(*state.report)) {
            if (!item.missing)
                present << item.label;
        }
        t.evidenceLine = present.join(u" · "_s);
        t.alwaysLine = alwaysIncludedLine(*state.report);
    }
    // The sent phase wins over the sending flag, so a filed report reads "Done" even while the
    // flag is still set.
    t.footerLabel = sent ? u"Done"_s : state.sending ? u"Sending…"_s : u"Send report"_s;
    return t;
}

namespace composertext {
QString closeTooltip() { return u"Close"_s; }
QString safetyHeading() { return u"This goes to the Fernlo software team."_s; }
QString safetyBody()
{
    // Said outright because a report goes to the software team only: a user who took it for an
    // alarm would leave the plant unwarned.
    return u"It does NOT reach your plant. If the equipment itself is in trouble, or an alarm needs action, tell "
           u"your supervisor and use the plant’s alarm system."_s;
}
QString gathering() { return u"Reading this screen…"_s; }
QString captureFailed()
{
    return u"The app could not read this screen’s state. You can still describe the problem below and send it."_s;
}
QString markItUp() { return u"Mark it up"_s; }
QString attachedHeading() { return u"Attached automatically"_s; }
QString categoryQuestion() { return u"What kind of problem is it?"_s; }
QString noteLabel() { return u"Anything you want to add? (optional)"_s; }
QString noteHint() { return u"e.g. the boiler gauge reads 0 but the panel says 118"_s; }
} // namespace composertext

} // namespace korvo
