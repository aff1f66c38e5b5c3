/*
 * Keeps a frame's chrome spec in step with a reading, a form and the theme tokens. Each setter
 * ignores an equal value, otherwise stores it, emits inputsChanged and ends in resolve(), which
 * emits specChanged only if the outcome differs. Title, stale flag and alarm are not stored but
 * read from the current reading on demand.
 */
#include "design_system/components/instruments/instrumentchromeresolver.h"

namespace korvo::ds {

InstrumentChromeResolver::InstrumentChromeResolver(QObject *parent)
    : QObject(parent)
{
}

QVariant InstrumentChromeResolver::readingVariant() const
{
    return m_reading ? QVariant::fromValue(*m_reading) : QVariant();
}

void InstrumentChromeResolver::setReadingVariant(const QVariant &reading)
{
    // The cast is valid only because the metatype matches exactly; an invalid variant or another
    // type clears the reading.
    if (reading.metaType() == QMetaType::fromType<InstrumentReading>())
        setReading(*static_cast<const InstrumentReading *>(reading.constData()));
    else
        setReading(std::nullopt);
}

void InstrumentChromeResolver::setReading(const std::optional<InstrumentReading> &reading)
{
    if (reading == m_reading)
        return;
    // Taken before m_reading is replaced, because these getters read it. A reading that differs
    // only in its value therefore emits inputsChanged but not readingChanged.
    const QString oldTitle = title();
    const bool oldStale = stale();
    const bool oldAlarm = alarm();
    m_reading = reading;
    Q_EMIT inputsChanged();
    if (title() != oldTitle || stale() != oldStale || alarm() != oldAlarm)
        Q_EMIT readingChanged();
    // Comes last, so handlers of the signals above still see the previous spec.
    resolve();
}

void InstrumentChromeResolver::setForm(InstrumentForm form)
{
    if (form == m_form)
        return;
    m_form = form;
    Q_EMIT inputsChanged();
    resolve();
}

void InstrumentChromeResolver::setColors(const FernloColors &colors)
{
    if (colors == m_context.colors)
        return;
    m_context.colors = colors;
    Q_EMIT inputsChanged();
    resolve();
}

void InstrumentChromeResolver::setTypography(const FernloTypography &type)
{
    if (type == m_context.type)
        return;
    m_context.type = type;
    Q_EMIT inputsChanged();
    resolve();
}

void InstrumentChromeResolver::setEffects(const FernloEffects &effects)
{
    if (effects == m_context.effects)
        return;
    m_context.effects = effects;
    Q_EMIT inputsChanged();
    resolve();
}

void InstrumentChromeResolver::setElevation(const FernloElevation &elevation)
{
    if (elevation == m_context.elevation)
        return;
    m_context.elevation = elevation;
    Q_EMIT inputsChanged();
    resolve();
}

QString InstrumentChromeResolver::title() const
{
    return m_reading ? m_reading->label() : QString();
}

bool InstrumentChromeResolver::stale() const
{
    return m_reading && m_reading->stale();
}

bool InstrumentChromeResolver::alarm() const
{
    return m_reading && m_reading->family() == InstrumentFamily::alarm;
}

void InstrumentChromeResolver::resolve()
{
    const InstrumentChromeSpec spec =
        m_reading ? InstrumentChromeSpec::resolve(m_context, m_form, *m_reading) : InstrumentChromeSpec{};
    if (spec == m_spec)
        return;
    m_spec = spec;
    Q_EMIT specChanged();
}

} // namespace korvo::ds
