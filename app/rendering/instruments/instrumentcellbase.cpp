/*
 * Builds one instrument item from a QML component, keeps it as large as the cell and passes it the
 * form that suits scope, height and type scale. Nothing is built and no form is chosen until the
 * component is complete; from then on, changes to those inputs go through updateForm and a new
 * builder through rebuild. Hovering and the tooltip text feed a separate path that decides when
 * the tooltip shows.
 */
#include "rendering/instruments/instrumentcellbase.h"

#include "design_system/motion/delaytimers.h"
#include "design_system/theme/fernlo.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlInfo>

using namespace Qt::StringLiterals;

namespace korvo {

InstrumentCellBase::InstrumentCellBase(QQuickItem *parent)
    : QQuickItem(parent)
{
}

InstrumentCellBase::~InstrumentCellBase() = default;

void InstrumentCellBase::setScope(const InstrumentPresentationScope &scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    Q_EMIT scopeChanged();
    updateForm();
}

void InstrumentCellBase::setTooltip(const QString &tooltip)
{
    if (tooltip == m_tooltip)
        return;
    m_tooltip = tooltip;
    Q_EMIT tooltipChanged();
    updateTooltip();
}

void InstrumentCellBase::setBuilder(QQmlComponent *builder)
{
    if (builder == m_builder)
        return;
    m_builder = builder;
    Q_EMIT builderChanged();
    // Before completion the builder is only stored; componentComplete then builds once, with the
    // other properties already set.
    if (isComponentComplete())
        rebuild();
}

void InstrumentCellBase::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    Q_EMIT hoveredChanged();
    updateTooltip();
}

void InstrumentCellBase::componentComplete()
{
    // The order matters: the base call makes isComponentComplete true, without which updateForm
    // returns early. The type scale must be known before the form is chosen, and the form before
    // rebuild hands it to the new instrument.
    QQuickItem::componentComplete();
    followTheme();
    updateForm();
    rebuild();
}

void InstrumentCellBase::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_instrument)
        m_instrument->setSize(newGeometry.size());
    if (newGeometry.height() != oldGeometry.height())
        updateForm();
}

void InstrumentCellBase::followTheme()
{
    ds::Fernlo *fernlo = ds::Fernlo::of(this);
    if (!fernlo)
        return;
    const auto takeScale = [this, fernlo] {
        const double scale = fernlo->type().scale;
        if (scale == m_typeScale)
            return;
        m_typeScale = scale;
        Q_EMIT typeScaleChanged();
        updateForm();
    };
    // The signal reports only later changes, so takeScale also runs once directly for the current
    // theme.
    m_themeWatch = connect(fernlo, &ds::Fernlo::themeChanged, this, takeScale);
    takeScale();
}

void InstrumentCellBase::updateForm()
{
    if (!isComponentComplete())
        return;
    const ds::InstrumentForm form = instrumentFormOf(m_scope, height(), m_typeScale);
    if (form == m_form)
        return;
    m_form = form;
    if (m_instrument)
        m_instrument->setProperty("form", static_cast<int>(form));
    Q_EMIT formChanged();
}

void InstrumentCellBase::dropInstrument()
{
    if (!m_instrument)
        return;
    // Unparenting takes the old instrument off the screen at once, while deleteLater lets any of
    // its code still running finish first.
    m_instrument->setParentItem(nullptr);
    m_instrument->deleteLater();
    m_instrument.clear();
}

void InstrumentCellBase::rebuild()
{
    // Drops the watch on an earlier builder, which could otherwise trigger another rebuild. A
    // builder that is still loading calls this method again on its next status change.
    disconnect(m_builderWatch);
    // Remembered so that instrumentChanged is also sent when an instrument goes away and none
    // replaces it.
    const bool had = m_instrument;
    dropInstrument();
    if (m_builder && m_builder->isLoading()) {
        m_builderWatch = connect(m_builder, &QQmlComponent::statusChanged, this, &InstrumentCellBase::rebuild);
    } else if (m_builder && m_builder->isReady()) {
        // The creation context lets the component's bindings see the names from where it was
        // declared.
        QQmlContext *context = m_builder->creationContext() ? m_builder->creationContext() : qmlContext(this);
        QObject *made = m_builder->beginCreate(context);
        if (!made) {
            qmlWarning(this) << "the builder made no instrument: " << m_builder->errorString();
        } else {
            // A required property must be set between beginCreate and completeCreate.
            m_builder->setInitialProperties(made, {{u"form"_s, static_cast<int>(m_form)}});
            auto *item = qobject_cast<QQuickItem *>(made);
            if (item) {
                // Keeps the QML garbage collector from deleting the item; as a QObject child it is
                // deleted with the cell.
                QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
                item->setParent(this);
                item->setParentItem(this);
                item->setSize(size());
            }
            m_builder->completeCreate();
            if (item) {
                m_instrument = item;
            } else {
                qmlWarning(this) << "the builder's root is not an Item";
                delete made;
            }
        }
    } else if (m_builder && m_builder->isError()) {
        qmlWarning(this) << "the builder cannot be used: " << m_builder->errorString();
    }
    if (had || m_instrument)
        Q_EMIT instrumentChanged();
}

void InstrumentCellBase::updateTooltip()
{
    if (!m_hovered || m_tooltip.isEmpty()) {
        // Clearing the token lets the next hover start a full delay again.
        m_tooltipDelay.reset();
        setTooltipShown(false);
        return;
    }
    // A new non-empty text during a hover neither restarts the delay nor hides a shown tip.
    if (m_tooltipShown || m_tooltipDelay)
        return;
    // On the design system's delay timers, which the app points at its clock.
    // The token stays until the hover ends, so a shown tip starts no other.
    m_tooltipDelay = ds::startDelay(tooltipDelayMs, [this] { setTooltipShown(true); });
}

void InstrumentCellBase::setTooltipShown(bool shown)
{
    if (shown == m_tooltipShown)
        return;
    m_tooltipShown = shown;
    Q_EMIT tooltipShownChanged();
}

} // namespace korvo
