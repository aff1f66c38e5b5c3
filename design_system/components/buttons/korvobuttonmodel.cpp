/*
 * Holds the inputs of one button and derives its look and accessible texts from them on request.
 * Every setter goes through assign(), which signals only on a real change; look() then recomputes
 * from the current inputs, so no cached result can go stale. The measuring functions keep no state
 * and work from the item passed in.
 */
#include "design_system/components/buttons/korvobuttonmodel.h"

#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/theme/fernlo.h"

#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace korvo::ds {

KorvoButtonModel::KorvoButtonModel(QObject *parent)
    : QObject(parent)
    , m_elevation(FernloElevation::forAppearance(AppearanceMode::dark))
{
}

// Equal values stop here, so a binding that writes the same value again causes no signal. All
// inputs share the one signal, labels included.
template<typename T>
void KorvoButtonModel::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputsChanged();
}

void KorvoButtonModel::setColors(const FernloColors &colors) { assign(m_colors, colors); }
void KorvoButtonModel::setEffects(const FernloEffects &effects) { assign(m_effects, effects); }
void KorvoButtonModel::setElevation(const FernloElevation &elevation) { assign(m_elevation, elevation); }

KorvoButtonVariantQml::Value KorvoButtonModel::variant() const
{
    return static_cast<KorvoButtonVariantQml::Value>(m_inputs.variant);
}

void KorvoButtonModel::setVariant(KorvoButtonVariantQml::Value variant)
{
    // The plain cast works because the QML enum takes its numbers from the C++ one.
    assign(m_inputs.variant, static_cast<KorvoButtonVariant>(variant));
}

void KorvoButtonModel::setEnabled(bool on) { assign(m_inputs.enabled, on); }
void KorvoButtonModel::setBusy(bool on) { assign(m_inputs.busy, on); }
void KorvoButtonModel::setHovered(bool on) { assign(m_inputs.hovered, on); }
void KorvoButtonModel::setPressed(bool on) { assign(m_inputs.pressed, on); }
void KorvoButtonModel::setFocused(bool on) { assign(m_inputs.focused, on); }
void KorvoButtonModel::setLabel(const QString &label) { assign(m_label, label); }
void KorvoButtonModel::setSemanticLabel(const QString &label) { assign(m_semanticLabel, label); }

KorvoButtonLook KorvoButtonModel::look() const
{
    return korvoButtonLook(m_colors, m_effects, m_elevation, m_inputs);
}

QString KorvoButtonModel::accessibleName() const
{
    // An empty semantic label counts as unset, so the visible label is read out.
    return m_semanticLabel.isEmpty() ? m_label : m_semanticLabel;
}

QString KorvoButtonModel::accessibleDescription() const
{
    return m_inputs.busy ? u"Busy"_s : QString();
}

double korvoButtonMeasuredWidth(const QQuickItem *context, const QString &label, bool hasIcon)
{
    auto painter = paintedTextPainter(context, flType(context).label.font(), label);
    // The text must be laid out before its width is read.
    painter->layout();
    return korvoButtonWidthFor(painter->width(), flSpacing(context).unit, hasIcon);
}

KorvoButtonMetrics::KorvoButtonMetrics(QObject *parent)
    : QObject(parent)
{
}

double KorvoButtonMetrics::measuredWidth(QQuickItem *context, const QString &label, bool hasIcon) const
{
    return korvoButtonMeasuredWidth(context, label, hasIcon);
}

} // namespace korvo::ds

#include "moc_korvobuttonmodel.cpp"
