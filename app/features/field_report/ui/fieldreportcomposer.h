#pragma once
// The report composer for QML: the capture it waits for, the user's
// category, note and marks, the send through the outbox and its receipt,
// as one typed view and the shared status (loading while the screen is read,
// failed when it could not be).

#include "core/kernel/future.h"
#include "features/field_report/state/reportcomposer.h"
#include "features/field_report/ui/appframecapture.h"
#include "ui/viewmodel/screenstatus.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class ProviderContainer;

// Gate, the user's input, the marks burnt in, then filing through the
// outbox. Throws ActingReadOnlyException while viewing as someone without
// actions, ReportNotQueued when the report could be neither sent nor saved.
// With marks and a picture that cannot be baked, the report goes without
// any picture, never the unmarked one.
[[nodiscard]] QCoro::Task<FileOutcome> sendComposedReport(ProviderContainer &container, FieldReport captured,
                                                          ReportCategory category, QString note, ReportMarkup markup,
                                                          QColor markColour, PngEncoder encode = &encodePng);

namespace fieldreportui {

class ComposerCategoryItem {
    Q_GADGET
    QML_VALUE_TYPE(composerCategoryItem)
    // A ReportCategory as an int (compiled QML cannot read an enum-typed
    // property of a value type).
    Q_PROPERTY(int category MEMBER category)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString line MEMBER line)
    Q_PROPERTY(bool chosen MEMBER chosen)
public:
    int category = 0;
    QString title;
    QString line;
    bool chosen = false;
    bool operator==(const ComposerCategoryItem &) const = default;
};

class FieldReportComposerView {
    Q_GADGET
    QML_VALUE_TYPE(fieldReportComposerView)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString closeTooltip MEMBER closeTooltip)
    Q_PROPERTY(QString safetyHeading MEMBER safetyHeading)
    Q_PROPERTY(QString safetyBody MEMBER safetyBody)
    Q_PROPERTY(QString gatheringText MEMBER gatheringText)
    Q_PROPERTY(QString captureFailedText MEMBER captureFailedText)
    Q_PROPERTY(bool captured MEMBER captured)
    Q_PROPERTY(bool sent MEMBER sent)
    Q_PROPERTY(bool hasScreenshot MEMBER hasScreenshot)
    Q_PROPERTY(QString markItUp MEMBER markItUp)
    Q_PROPERTY(QString markLine MEMBER markLine)
    Q_PROPERTY(QString attachedHeading MEMBER attachedHeading)
    Q_PROPERTY(QString evidenceLine MEMBER evidenceLine)
    Q_PROPERTY(QString alwaysLine MEMBER alwaysLine)
    Q_PROPERTY(QString categoryQuestion MEMBER categoryQuestion)
    Q_PROPERTY(QList<korvo::fieldreportui::ComposerCategoryItem> categories MEMBER categories)
    Q_PROPERTY(QString noteLabel MEMBER noteLabel)
    Q_PROPERTY(QString noteHint MEMBER noteHint)
    Q_PROPERTY(int noteLimit MEMBER noteLimit)
    Q_PROPERTY(QString errorText MEMBER errorText)
    Q_PROPERTY(QString footerLabel MEMBER footerLabel)
    Q_PROPERTY(bool canSend MEMBER canSend)
    Q_PROPERTY(bool sending MEMBER sending)
    Q_PROPERTY(QString receiptHeading MEMBER receiptHeading)
    Q_PROPERTY(QString receiptLine MEMBER receiptLine)
    Q_PROPERTY(QString duplicateLine MEMBER duplicateLine)

public:
    QString title;
    QString subtitle;
    QString closeTooltip;
    QString safetyHeading;
    QString safetyBody;
    QString gatheringText;
    QString captureFailedText;
    bool captured = false;
    bool sent = false;
    bool hasScreenshot = false;
    QString markItUp;
    QString markLine;
    QString attachedHeading;
    QString evidenceLine;
    QString alwaysLine;
    QString categoryQuestion;
    QList<ComposerCategoryItem> categories;
    QString noteLabel;
    QString noteHint;
    int noteLimit = composerNoteLimit;
    QString errorText; // empty: none
    QString footerLabel;
    bool canSend = false;
    bool sending = false;
    QString receiptHeading;
    QString receiptLine;
    QString duplicateLine; // empty: none

    [[nodiscard]] static FieldReportComposerView of(const ComposerState &state);
    bool operator==(const FieldReportComposerView &) const = default;
};

// Made by the composer's opener with the pending capture; lives as long as
// the composer is shown. A closed composer ignores late results; a send
// already handed to the outbox goes on there.
class FieldReportComposerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the field report's opener")
    Q_PROPERTY(korvo::fieldreportui::FieldReportComposerView view READ view NOTIFY changed)
    Q_PROPERTY(korvo::ScreenStatus status READ status NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)

public:
    FieldReportComposerModel(ProviderContainer &container, Future<FieldReport> capture, QObject *parent = nullptr);
    ~FieldReportComposerModel() override;

    [[nodiscard]] FieldReportComposerView view() const { return FieldReportComposerView::of(m_state); }
    [[nodiscard]] ScreenStatus status() const;
    // The unmarked picture, for the thumbnail.
    [[nodiscard]] QImage screenshot() const { return m_screenshot; }
    [[nodiscard]] QString note() const { return m_note; }
    void setNote(const QString &note);
    [[nodiscard]] const ComposerState &state() const { return m_state; }

    // A ReportCategory as an int.
    Q_INVOKABLE void chooseCategory(int category);
    // `markColour`: the theme's accent, the colour of the marks.
    Q_INVOKABLE void send(const QColor &markColour);
    // Opens the annotator over the window of `context` on the picture and
    // takes the marks it hands back.
    Q_INVOKABLE void openAnnotator(QQuickItem *context);

    // Replaces the marks (the annotator's result).
    void setMarkup(ReportMarkup markup);

Q_SIGNALS:
    void changed();
    void screenshotChanged();
    void noteChanged();

private:
    friend struct ComposerFlows;
    void update(ComposerState next);

    ProviderContainer *m_container;
    ComposerState m_state;
    QString m_note;
    QImage m_screenshot;
};

} // namespace fieldreportui

} // namespace korvo
