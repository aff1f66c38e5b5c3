#pragma once

// What InstrumentCell (InstrumentCell.qml) is made of: it takes the height
// its parent gives it (the width plays no part), picks the instrument form
// for that height with instrumentFormOf, and makes the instrument in that
// form from `builder`, sized to the cell. The builder is a Component whose
// root item declares `required property int form` (an InstrumentForm value);
// when the form changes the same instrument gets the new form. It also keeps
// the tooltip's hover delay; the QML file draws the tooltip.

#include "design_system/components/instruments/instrumentpresentationscope.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace korvo {

class InstrumentCellBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::InstrumentPresentationScope scope READ scope WRITE setScope NOTIFY scopeChanged)
    Q_PROPERTY(QString tooltip READ tooltip WRITE setTooltip NOTIFY tooltipChanged)
    Q_PROPERTY(QQmlComponent *builder READ builder WRITE setBuilder NOTIFY builderChanged)
    // Whether the pointer rests on the cell; bound to a hover handler.
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(korvo::ds::InstrumentFormNs::InstrumentForm form READ form NOTIFY formChanged)
    // The type scale of the ambient theme (1.0; 1.2 in high contrast).
    Q_PROPERTY(double typeScale READ typeScale NOTIFY typeScaleChanged)
    Q_PROPERTY(QQuickItem *instrument READ instrument NOTIFY instrumentChanged)
    // The tooltip is not empty and the pointer has rested on the cell for
    // tooltipDelayMs.
    Q_PROPERTY(bool tooltipShown READ tooltipShown NOTIFY tooltipShownChanged)
public:
    static constexpr qint64 tooltipDelayMs = 600;

    explicit InstrumentCellBase(QQuickItem *parent = nullptr);
    ~InstrumentCellBase() override;

    [[nodiscard]] InstrumentPresentationScope scope() const { return m_scope; }
    void setScope(const InstrumentPresentationScope &scope);
    [[nodiscard]] QString tooltip() const { return m_tooltip; }
    void setTooltip(const QString &tooltip);
    [[nodiscard]] QQmlComponent *builder() const { return m_builder; }
    void setBuilder(QQmlComponent *builder);
    [[nodiscard]] bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    [[nodiscard]] ds::InstrumentForm form() const { return m_form; }
    [[nodiscard]] double typeScale() const { return m_typeScale; }
    [[nodiscard]] QQuickItem *instrument() const { return m_instrument; }
    [[nodiscard]] bool tooltipShown() const { return m_tooltipShown; }

Q_SIGNALS:
    void scopeChanged();
    void tooltipChanged();
    void builderChanged();
    void hoveredChanged();
    void formChanged();
    void typeScaleChanged();
    void instrumentChanged();
    void tooltipShownChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void followTheme();
    void updateForm();
    void rebuild();
    void dropInstrument();
    void updateTooltip();
    void setTooltipShown(bool shown);

    InstrumentPresentationScope m_scope;
    QString m_tooltip;
    QPointer<QQmlComponent> m_builder;
    QPointer<QQuickItem> m_instrument;
    ds::InstrumentForm m_form = ds::InstrumentForm::ledger;
    double m_typeScale = 1.0;
    bool m_hovered = false;
    bool m_tooltipShown = false;
    std::shared_ptr<void> m_tooltipDelay; // the hover delay while it runs
    QMetaObject::Connection m_themeWatch;
    QMetaObject::Connection m_builderWatch;
};

} // namespace korvo
