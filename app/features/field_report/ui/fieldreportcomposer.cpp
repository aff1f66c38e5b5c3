/*
 * Turns a finished capture and the user's input into a filed report, and presents the progress to
 * QML. The model holds one ComposerState; each step copies it, changes the copy and passes it to
 * update(), whose signal makes QML read the view and status again. Sending and marking up run as
 * detached coroutines that hold the model by QPointer, so they can finish after the composer has
 * closed. The filing itself is a free function that needs the container but no model.
 */
#include "features/field_report/ui/fieldreportcomposer.h"

#include "core/kernel/async.h"
#include "core/kernel/container.h"
#include "core/network/appexception.h"
#include "domain/session/actinggate.h"
#include "features/field_report/state/reportoutboxsync.h"
#include "features/field_report/ui/markupbaking.h"
#include "features/field_report/ui/showreportannotator.h"

using namespace Qt::StringLiterals;

namespace korvo {

QCoro::Task<FileOutcome> sendComposedReport(ProviderContainer &container, FieldReport captured,
                                            ReportCategory category, QString note, ReportMarkup markup,
                                            QColor markColour, PngEncoder encode)
{
    // Refused while viewing as someone: nothing is baked, saved or sent.
    requireActionsAllowed(container);
    FieldReport report = captured.withUserInput(category, note.trimmed());
    if (report.screenshotPng && !markup.isEmpty()) {
        const QByteArray png = *report.screenshotPng;
        // Decoding, painting and encoding a full window picture takes a
        // moment: off the UI thread.
        const Future<std::optional<QByteArray>> baking = offThread<std::optional<QByteArray>>(
            [png, markup, markColour, encode] { return bakeMarkup(png, markup, markColour, encode); });
        // None here means the marks could not be painted; passing it on removes the picture, so
        // what the user covered up is not sent uncovered.
        std::optional<QByteArray> baked = co_await baking;
        report = report.withScreenshot(std::move(baked));
    }
    // The local shared pointer keeps the drainer alive until the filing has finished, even if its
    // provider is rebuilt meanwhile.
    const std::shared_ptr<ReportOutboxDrainer> drainer = container.read(reportOutboxDrainerProvider);
    co_return co_await drainer->file(std::move(report));
}

namespace fieldreportui {

// Computes the whole view from the state alone and keeps nothing between calls, so equal states
// give equal views. The note is not part of it; the model offers that separately.
FieldReportComposerView FieldReportComposerView::of(const ComposerState &state)
{
    const ComposerTexts texts = composerTexts(state);
    FieldReportComposerView v;
    v.title = texts.title;
    v.subtitle = texts.subtitle;
    v.closeTooltip = composertext::closeTooltip();
    v.safetyHeading = composertext::safetyHeading();
    v.safetyBody = composertext::safetyBody();
    v.gatheringText = composertext::gathering();
    v.captureFailedText = composertext::captureFailed();
    v.captured = state.report.has_value();
    v.sent = state.phase == ComposerState::Phase::sent;
    v.hasScreenshot = state.report && state.report->screenshotPng.has_value();
    v.markItUp = composertext::markItUp();
    v.markLine = texts.markLine;
    v.attachedHeading = composertext::attachedHeading();
    v.evidenceLine = texts.evidenceLine;
    v.alwaysLine = texts.alwaysLine;
    v.categoryQuestion = composertext::categoryQuestion();
    for (const ComposerCategoryText &c : composerCategories())
        v.categories.append({int(c.category), c.title, c.line, c.category == state.category});
    v.noteLabel = composertext::noteLabel();
    v.noteHint = composertext::noteHint();
    v.errorText = state.errorText.value_or(QString());
    v.footerLabel = texts.footerLabel;
    v.canSend = state.canSend();
    v.sending = state.sending;
    // The receipt texts stay empty until the report counts as sent.
    if (v.sent) {
        const ComposerReceiptText receipt = composerReceiptText(state.receipt);
        v.receiptHeading = receipt.heading;
        v.receiptLine = receipt.line;
        v.duplicateLine = receipt.duplicateLine.value_or(QString());
    }
    return v;
}

// The composer's flows, which outlive neither their composer's results
// nor, for the send, need it: a closed composer's send goes on.
struct ComposerFlows {
    // Parameters are taken by value because the coroutine outlives the call that started it. The
    // container is a bare pointer and has to outlive the send, even when the model does not.
    static QCoro::Task<> send(QPointer<FieldReportComposerModel> self, ProviderContainer *container,
                              FieldReport captured, ReportCategory category, QString note, ReportMarkup markup,
                              QColor colour)
    {
        std::optional<FileOutcome> outcome;
        QString error;
        try {
            FileOutcome filed = co_await sendComposedReport(*container, std::move(captured), category,
                                                            std::move(note), std::move(markup), colour);
            outcome = std::move(filed);
        } catch (const ActingReadOnlyException &refusal) {
            // This refusal carries a message meant for the user. Other failures, ReportNotQueued
            // among them, get the general text; catching them all matters, as an escaping
            // exception would leave the form stuck in sending.
            error = refusal.message();
        } catch (...) {
            error = composerSaveFailedText();
        }
        // The filing is already over at this point, so a closed composer loses just the display of
        // its outcome.
        if (!self)
            co_return;
        // Taken from the model after the wait, not from before it, so that changes made in the
        // meantime are kept.
        ComposerState next = self->m_state;
        next.sending = false;
        if (outcome && outcome->kind == FileOutcome::Kind::refused) {
            // Refused for good: not saved, not sent; the form stays.
            next.errorText = composerRefusalText(*outcome);
        } else if (outcome) {
            // Accepted and queued both end the form, since either way the report is in good hands;
            // a queued one simply has no receipt to show.
            next.phase = ComposerState::Phase::sent;
            next.receipt = outcome->kind == FileOutcome::Kind::accepted ? outcome->receipt : std::nullopt;
        } else {
            next.errorText = error;
        }
        self->update(std::move(next));
    }

    static QCoro::Task<> annotate(QPointer<FieldReportComposerModel> self, QPointer<QQuickItem> context,
                                  ReportMarkup start, QByteArray png)
    {
        std::optional<ReportMarkup> marked = co_await showReportAnnotator(context, std::move(start), std::move(png));
        // No result from the annotator leaves the earlier marks as they are.
        if (self && marked)
            self->setMarkup(std::move(*marked));
    }
};

// The container is kept by pointer and must outlive the model. The capture may finish after the
// composer has closed, so both callbacks check the QPointer first.
FieldReportComposerModel::FieldReportComposerModel(ProviderContainer &container, Future<FieldReport> capture,
                                                   QObject *parent)
    : QObject(parent)
    , m_container(&container)
{
    QPointer<FieldReportComposerModel> self(this);
    capture.then(
        [self](const FieldReport &report) {
            if (!self)
                return;
            if (report.screenshotPng) {
                // Decoded once and kept apart from the state, so that the thumbnail need not
                // decode the PNG on each read; later marks do not touch it.
                self->m_screenshot = QImage::fromData(*report.screenshotPng, "PNG");
                Q_EMIT self->screenshotChanged();
            }
            self->update(self->m_state.captured(report));
        },
        [self](std::exception_ptr) {
            if (self)
                self->update(self->m_state.captureFailed());
        });
}

FieldReportComposerModel::~FieldReportComposerModel() = default;

ScreenStatus FieldReportComposerModel::status() const
{
    ScreenStatus status;
    switch (m_state.phase) {
    case ComposerState::Phase::gathering:
        status.phase = ScreenPhase::loading;
        break;
    case ComposerState::Phase::captureFailed:
        status.phase = ScreenPhase::failed;
        status.errorText = composertext::captureFailed();
        break;
    // A sent report still counts as ready, because the receipt is shown as content of the same
    // screen; the view's sent flag tells the two apart.
    case ComposerState::Phase::ready:
    case ComposerState::Phase::sent:
        status.phase = ScreenPhase::ready;
        break;
    }
    return status;
}

void FieldReportComposerModel::setNote(const QString &note)
{
    // Cut to the limit here, so the rule holds whatever the input field lets through. The note
    // lives outside the state, so typing emits noteChanged without having the view rebuilt.
    const QString kept = note.left(composerNoteLimit);
    if (kept == m_note)
        return;
    m_note = kept;
    Q_EMIT noteChanged();
}

void FieldReportComposerModel::chooseCategory(int category)
{
    // QML can pass any int, so the range is checked before the cast. This relies on wrongReading
    // being the first category and other the last, with no gaps between.
    if (m_state.phase != ComposerState::Phase::ready || category < int(ReportCategory::wrongReading)
        || category > int(ReportCategory::other))
        return;
    ComposerState next = m_state;
    next.category = static_cast<ReportCategory>(category);
    update(std::move(next));
}

void FieldReportComposerModel::send(const QColor &markColour)
{
    // canSend() must imply that a report is present, as it is dereferenced below without another
    // check.
    if (!m_state.canSend())
        return;
    ComposerState next = m_state;
    next.sending = true;
    next.errorText.reset();
    // The sending state has to be set before the flow starts: a flow refused at once can finish
    // inside the call below, and setting it afterwards would leave the form sending for ever.
    update(next);
    fireAndForget(ComposerFlows::send(QPointer(this), m_container, *m_state.report, m_state.category, m_note,
                                      m_state.markup, markColour),
                  u"field report send"_s);
}

void FieldReportComposerModel::openAnnotator(QQuickItem *context)
{
    if (!m_state.report || !m_state.report->screenshotPng || m_state.phase != ComposerState::Phase::ready)
        return;
    // The annotator starts from the present marks and the unmarked PNG, so marking up again edits
    // the earlier marks and does not paint over a baked picture.
    fireAndForget(ComposerFlows::annotate(QPointer(this), QPointer(context), m_state.markup,
                                          *m_state.report->screenshotPng),
                  u"field report markup"_s);
}

void FieldReportComposerModel::setMarkup(ReportMarkup markup)
{
    ComposerState next = m_state;
    next.markup = std::move(markup);
    update(std::move(next));
}

void FieldReportComposerModel::update(ComposerState next)
{
    // After construction m_state is assigned nowhere else; a change made around this method would
    // not reach QML, because view and status both depend on the changed signal.
    m_state = std::move(next);
    Q_EMIT changed();
}

} // namespace fieldreportui

} // namespace korvo
