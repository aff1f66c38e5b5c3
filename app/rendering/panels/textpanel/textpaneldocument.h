#pragma once
// The laid-out Markdown of a text panel. The content is outside input: it is
// read with raw HTML shown as text, images become their alternative text,
// and the document refuses every resource (no image, style sheet or file is
// ever loaded, remote or local). Links are styled and stay inert.

#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlotypography.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QTextDocument>

#include <memory>

class QPainter;
class QThread;

namespace korvo {

// The Markdown style sheet of the text panel, from the theme's tokens.
struct TextPanelStyleSheet {
    QFont base;
    // The base at weight 600; the base's own family has no such face, so the
    // tabular family stands in.
    QFont strong;
    QColor primary;
    QColor secondary;
    QColor muted;
    QColor accent;
    QFont inlineCode;
    QColor codeBackground;
    QColor codeBorder;
    double codeRadius = 8;
    double codeInset = 12;
    QFont heading1;
    QFont heading2;  // the section-title style, letter-spaced
    QFont heading3;  // also 4 to 6, in other colours

    [[nodiscard]] static TextPanelStyleSheet of(const ds::FernloColors &colors, const ds::FernloTypography &type);
    // The colour of a heading of level 1 to 6.
    [[nodiscard]] QColor headingColor(int level) const;
    [[nodiscard]] QFont headingFont(int level) const;
};

// A QTextDocument that loads nothing: every resource request gets no data,
// whatever application-wide resource provider is installed.
class TextPanelTextDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit TextPanelTextDocument(QObject *parent = nullptr);
    // How often a resource was asked for (and refused).
    [[nodiscard]] int refusedResources() const { return m_refused; }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    int m_refused = 0;
};

// Parses, styles and lays out Markdown for a width; paints any window of it.
class TextPanelLayout {
public:
    TextPanelLayout();
    ~TextPanelLayout();

    void setContent(const QString &markdown, const TextPanelStyleSheet &sheet, double width);
    // Lays the same content out for another width.
    void setWidth(double width);
    [[nodiscard]] double contentHeight() const;
    [[nodiscard]] QString plainText() const;
    // The rounded boxes behind code blocks, in document coordinates.
    [[nodiscard]] const QList<QRectF> &codeBoxes() const { return m_codeBoxes; }
    [[nodiscard]] TextPanelTextDocument &document() { return *m_document; }
    // Hands the document to `thread` (call on the thread that made it).
    void moveToThread(QThread *thread);
    // Paints the part of the document within `window` (document coordinates)
    // with the window's top-left at the painter's origin.
    void paint(QPainter *painter, const QRectF &window) const;

private:
    void applyStyleSheet();
    void placeCodeBoxes();

    std::unique_ptr<TextPanelTextDocument> m_document;
    TextPanelStyleSheet m_sheet;
    QList<QRectF> m_codeBoxes;
    double m_topPad = 0;    // room above the text for a code box at the very top
    double m_bottomPad = 0; // and below for one at the very end
};

} // namespace korvo
