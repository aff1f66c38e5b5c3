#pragma once

#include "design_system/components/panels/panelchromefit.h"

#include <QDateTime>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

class KorvoClock;
class PanelTitleBarScope;

// The chrome's inner layout: at every size, theme, clock or input change it
// chooses the bar form, fits the stale caption and the title, and places the
// title bar item above the body slot. All fitting happens here, in C++, at
// layout time; the QML title bar only binds to the results, and nothing it
// draws feeds back, so there are no binding loops. With `heightBounded`
// false the panel's height is unbounded: the body takes its own height and
// implicitHeight follows.
class PanelChromeLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputsChanged)
    Q_PROPERTY(bool hasLinks READ hasLinks WRITE setHasLinks NOTIFY inputsChanged)
    Q_PROPERTY(bool isStale READ isStale WRITE setIsStale NOTIFY inputsChanged)
    // A date, or null/undefined for none.
    Q_PROPERTY(QVariant staleTimestamp READ staleTimestamp WRITE setStaleTimestamp NOTIFY inputsChanged)
    Q_PROPERTY(bool showTitle READ showTitle WRITE setShowTitle NOTIFY inputsChanged)
    Q_PROPERTY(bool dense READ dense WRITE setDense NOTIFY inputsChanged)
    Q_PROPERTY(bool titleInBody READ titleInBody WRITE setTitleInBody NOTIFY inputsChanged)
    Q_PROPERTY(bool heightBounded READ heightBounded WRITE setHeightBounded NOTIFY inputsChanged)
    Q_PROPERTY(QQuickItem *titleBar READ titleBar WRITE setTitleBar NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::PanelTitleBarScope *body READ body WRITE setBody NOTIFY inputsChanged)

    Q_PROPERTY(korvo::ds::PanelTitleBarFormNs::PanelTitleBarForm form READ form NOTIFY laidOut)
    Q_PROPERTY(korvo::ds::PanelTitleBarFit fit READ fit NOTIFY laidOut)
    Q_PROPERTY(bool hasBar READ hasBar NOTIFY laidOut)
    Q_PROPERTY(int titleMaxLines READ titleMaxLines NOTIFY laidOut)
    Q_PROPERTY(int titlePixelSize READ titlePixelSize NOTIFY laidOut)
    Q_PROPERTY(double titleLineHeight READ titleLineHeight NOTIFY laidOut)
    Q_PROPERTY(bool showCaption READ showCaption NOTIFY laidOut)
    Q_PROPERTY(QString captionText READ captionText NOTIFY laidOut)
    Q_PROPERTY(double barHeight READ barHeight NOTIFY laidOut)
    Q_PROPERTY(double pad READ pad NOTIFY laidOut)
    Q_PROPERTY(double chevronSize READ chevronSize NOTIFY laidOut)
    Q_PROPERTY(bool labelBody READ labelBody NOTIFY laidOut)
public:
    explicit PanelChromeLayout(QQuickItem *parent = nullptr);

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString &v) { assign(m_title, v); }
    [[nodiscard]] bool hasLinks() const { return m_hasLinks; }
    void setHasLinks(bool v) { assign(m_hasLinks, v); }
    [[nodiscard]] bool isStale() const { return m_isStale; }
    void setIsStale(bool v) { assign(m_isStale, v); }
    [[nodiscard]] QVariant staleTimestamp() const;
    void setStaleTimestamp(const QVariant &v);
    [[nodiscard]] bool showTitle() const { return m_showTitle; }
    void setShowTitle(bool v) { assign(m_showTitle, v); }
    [[nodiscard]] bool dense() const { return m_dense; }
    void setDense(bool v) { assign(m_dense, v); }
    [[nodiscard]] bool titleInBody() const { return m_titleInBody; }
    void setTitleInBody(bool v) { assign(m_titleInBody, v); }
    [[nodiscard]] bool heightBounded() const { return m_heightBounded; }
    void setHeightBounded(bool v) { assign(m_heightBounded, v); }
    [[nodiscard]] QQuickItem *titleBar() const { return m_titleBar; }
    void setTitleBar(QQuickItem *item);
    [[nodiscard]] PanelTitleBarScope *body() const;
    void setBody(PanelTitleBarScope *item);

    [[nodiscard]] PanelTitleBarForm form() const { return m_fit.form; }
    [[nodiscard]] PanelTitleBarFit fit() const { return m_fit; }
    [[nodiscard]] bool hasBar() const { return m_fit.form != PanelTitleBarForm::none; }
    [[nodiscard]] int titleMaxLines() const { return m_fit.titleMaxLines; }
    [[nodiscard]] int titlePixelSize() const { return m_titlePixelSize; }
    // The fixed line box of the title, or 0 for the font's own.
    [[nodiscard]] double titleLineHeight() const { return m_titleLineHeight; }
    [[nodiscard]] bool showCaption() const { return m_showCaption; }
    [[nodiscard]] QString captionText() const { return m_captionText; }
    [[nodiscard]] double barHeight() const { return m_barHeight; }
    [[nodiscard]] double pad() const { return m_pad; }
    [[nodiscard]] double chevronSize() const { return m_chevronSize; }
    // The body is labelled with the title: the bar was wanted but dropped.
    [[nodiscard]] bool labelBody() const { return m_labelBody; }

    // Lays out now (done on every change once the component is complete).
    Q_INVOKABLE void layoutNow();

Q_SIGNALS:
    void inputsChanged();
    void laidOut();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    template<typename T>
    void assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT inputsChanged();
        relayout();
    }
    void relayout();
    void followClock();
    void followTheme();

    QString m_title;
    bool m_hasLinks = false;
    bool m_isStale = false;
    std::optional<QDateTime> m_staleTimestamp;
    bool m_showTitle = true;
    bool m_dense = false;
    bool m_titleInBody = false;
    bool m_heightBounded = true;
    QPointer<QQuickItem> m_titleBar;
    QPointer<QQuickItem> m_body;
    QMetaObject::Connection m_bodyConnection;

    PanelTitleBarFit m_fit;
    int m_titlePixelSize = 13;
    double m_titleLineHeight = 0;
    bool m_showCaption = false;
    QString m_captionText;
    double m_barHeight = 0;
    double m_pad = 12;
    double m_chevronSize = 18;
    bool m_labelBody = false;
    bool m_laying = false;

    QPointer<KorvoClock> m_clock;
    QMetaObject::Connection m_clockConnection;
    QMetaObject::Connection m_themeConnection;
};

} // namespace korvo::ds
