#pragma once
// The text panel's C++ side in QML: TextPanelModel reads the tile's input
// (mode, Markdown, the reduced HTML); TextPanelMarkdown paints the styled
// Markdown, only the window the panel's scroller shows.

#include "rendering/panels/panelmodelbase.h"
#include "rendering/panels/textpanel/textpanelcontent.h"
#include "rendering/panels/textpanel/textpaneldocument.h"
#include "design_system/painters/imagepainteditem.h"

#include <QMetaObject>
#include <memory>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class TextPanelModel : public korvo::PanelModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isHtml READ isHtml NOTIFY changed)
    Q_PROPERTY(QString markdown READ markdown NOTIFY changed)
    Q_PROPERTY(QString htmlBefore READ htmlBefore NOTIFY changed)
    Q_PROPERTY(bool htmlHasLink READ htmlHasLink NOTIFY changed)
    Q_PROPERTY(QString htmlLinkText READ htmlLinkText NOTIFY changed)
    Q_PROPERTY(QString htmlAddress READ htmlAddress NOTIFY changed)
    Q_PROPERTY(QString htmlAfter READ htmlAfter NOTIFY changed)
public:
    explicit TextPanelModel(QObject *parent = nullptr);

    [[nodiscard]] bool isHtml() const { return m_mode == TextPanelContent::TextMode::html; }
    [[nodiscard]] QString markdown() const { return m_markdown; }
    [[nodiscard]] QString htmlBefore() const { return m_html.before; }
    [[nodiscard]] bool htmlHasLink() const { return m_html.hasLink; }
    [[nodiscard]] QString htmlLinkText() const { return m_html.linkText(); }
    [[nodiscard]] QString htmlAddress() const { return m_html.address; }
    [[nodiscard]] QString htmlAfter() const { return m_html.after; }

Q_SIGNALS:
    void changed();

private:
    void rebuild() override;

    TextPanelContent::TextMode m_mode = TextPanelContent::TextMode::markdown;
    QString m_markdown;
    HtmlContent m_html;
};

// Styled Markdown, laid out for the item's width less the insets; the item
// stays in the viewport and paints the window at contentY, so a long text
// costs no texture of its full height. A long text is read and laid out on a
// worker thread; the item shows the previous layout until it arrives.
class TextPanelMarkdown : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY markdownChanged)
    Q_PROPERTY(double inset READ inset WRITE setInset NOTIFY insetChanged)
    Q_PROPERTY(double contentY READ contentY WRITE setContentY NOTIFY contentYChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY laidOut)
    Q_PROPERTY(QString plainText READ plainText NOTIFY laidOut)
public:
    explicit TextPanelMarkdown(QQuickItem *parent = nullptr);

    [[nodiscard]] QString markdown() const { return m_markdown; }
    void setMarkdown(const QString &markdown);
    [[nodiscard]] double inset() const { return m_inset; }
    void setInset(double inset);
    [[nodiscard]] double contentY() const { return m_contentY; }
    void setContentY(double y);
    // The laid-out text's height plus both insets.
    [[nodiscard]] double contentHeight() const { return m_contentHeight; }
    [[nodiscard]] QString plainText() const { return m_plainText; }
    [[nodiscard]] const TextPanelLayout &textLayout() const { return *m_layout; }
    // Whether a layout is being made off the UI thread.
    [[nodiscard]] bool layingOut() const { return m_layingOut; }

    // From this many characters on, the layout is made off the UI thread.
    static constexpr qsizetype backgroundLayoutChars = 32 * 1024;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void markdownChanged();
    void insetChanged();
    void contentYChanged();
    void laidOut();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // Parses and styles again (content or theme changed), or only rewraps.
    void relayout();
    void rewrap();
    void adopt(std::shared_ptr<TextPanelLayout> layout);

    QString m_markdown;
    double m_inset = 12;
    double m_contentY = 0;
    double m_contentHeight = 0;
    QString m_plainText;
    std::shared_ptr<TextPanelLayout> m_layout = std::make_shared<TextPanelLayout>();
    quint64 m_generation = 0; // drops layouts that a newer request overtook
    bool m_layingOut = false;
    bool m_relayoutWaiting = false; // asked for while one was being made
    QMetaObject::Connection m_themeWatch;
};

} // namespace korvo
