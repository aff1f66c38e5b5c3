#pragma once
// The annotator page's view model: the screenshot decoded once, the editing
// state of ReportAnnotator behind typed properties, and the drag gesture of
// the canvas. It never closes the page itself: "Done" and a picture that
// cannot be decoded are signals for whoever opened it.

#include "features/field_report/state/reportmarkup.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::fieldreportui {

// The page's fixed texts.
struct ReportAnnotatorTexts {
    Q_GADGET
    QML_VALUE_TYPE(reportAnnotatorTexts)
    Q_PROPERTY(QString backTooltip MEMBER backTooltip CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString line MEMBER line CONSTANT)
    Q_PROPERTY(QString done MEMBER done CONSTANT)
    Q_PROPERTY(QString circle MEMBER circle CONSTANT)
    Q_PROPERTY(QString hide MEMBER hide CONSTANT)
    Q_PROPERTY(QString undo MEMBER undo CONSTANT)
    Q_PROPERTY(QString clear MEMBER clear CONSTANT)

public:
    QString backTooltip = QStringLiteral("Back");
    QString title = QStringLiteral("Mark it up");
    QString line = QStringLiteral("Circle what is wrong. Hidden areas are ERASED from the picture, not covered.");
    QString done = QStringLiteral("Done");
    QString circle = QStringLiteral("Circle");
    QString hide = QStringLiteral("Hide");
    QString undo = QStringLiteral("Undo");
    QString clear = QStringLiteral("Clear");
};

// The first frame of a screenshot's PNG, or a null image.
[[nodiscard]] QImage decodeScreenshot(const QByteArray &png);

class ReportAnnotatorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showReportAnnotator")
    Q_PROPERTY(Tool tool READ tool WRITE setTool NOTIFY changed)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed)
    Q_PROPERTY(bool decoded READ decoded NOTIFY changed)
    Q_PROPERTY(QSizeF imageSize READ imageSize NOTIFY changed)
    Q_PROPERTY(korvo::fieldreportui::ReportAnnotatorTexts texts READ texts CONSTANT)

public:
    enum Tool { Circle, Hide };
    Q_ENUM(Tool)

    explicit ReportAnnotatorModel(const ReportMarkup &start = {}, QObject *parent = nullptr);

    // Decodes `png` off the UI thread; then the picture shows, or
    // pictureFailed() when it cannot be decoded.
    void load(QByteArray png);
    // The decoded picture (a null image fails it as load does).
    void setImage(const QImage &image);

    [[nodiscard]] Tool tool() const;
    void setTool(Tool tool);
    [[nodiscard]] bool canEdit() const { return m_state.canEdit(); }
    [[nodiscard]] bool decoded() const { return !m_image.isNull(); }
    [[nodiscard]] QSizeF imageSize() const { return m_state.imageSize(); }
    [[nodiscard]] ReportAnnotatorTexts texts() const { return {}; }

    [[nodiscard]] const QImage &image() const { return m_image; }
    [[nodiscard]] ReportMarkup markup() const { return m_state.result(); }
    [[nodiscard]] std::optional<ReportMark> pending() const { return m_state.pending(); }

    // One drag on the canvas, in canvas units; finish on its end or cancel.
    // Ignored until the picture is decoded: there is nothing to mark yet.
    Q_INVOKABLE void start(QPointF point, QSizeF canvasSize);
    Q_INVOKABLE void extend(QPointF point, QSizeF canvasSize);
    Q_INVOKABLE void finish();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void clear();
    // "Done": confirmed() with the marks as they are.
    Q_INVOKABLE void done();

Q_SIGNALS:
    // The tool, the marks, the mark being drawn or the picture.
    void changed();
    void pictureFailed();
    void confirmed();

private:
    ReportAnnotator m_state;
    QImage m_image;
};

} // namespace korvo::fieldreportui
