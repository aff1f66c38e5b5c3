/*
 * Turns one reading, a form and four theme token sets into the fonts, colours, texts and widths
 * that QML binds to. The setters compare, store and announce a change through one shared signal.
 * The getters build a fresh paint record from the stored inputs, so the item holds no derived
 * state that could go stale. Without a reading there is no record, and the getters fall back to
 * empty, invalid, transparent or zero values.
 */
#include "design_system/components/instruments/instrumentpaintitem.h"

#include "design_system/components/instruments/severityglyph.h"

#include <algorithm>

namespace korvo::ds {

// Starts from the dark token set, so the getters have usable tokens even before QML has bound a
// theme.
InstrumentPaintItem::InstrumentPaintItem(QQuickItem *parent)
    : QQuickItem(parent)
    , m_context(InstrumentPaintContext::forAppearance(AppearanceMode::dark))
{
}

// With no reading the result is an invalid QVariant, which QML sees as undefined; writing that
// back clears the reading again.
QVariant InstrumentPaintItem::readingVariant() const
{
    return m_reading ? QVariant::fromValue(*m_reading) : QVariant();
}

void InstrumentPaintItem::setReadingVariant(const QVariant &reading)
{
    // The type must match exactly, as no conversion is tried: undefined, null or another type
    // clears the reading. This check is also what makes the cast of the raw data pointer below
    // valid.
    if (reading.metaType() == QMetaType::fromType<InstrumentReading>())
        setReading(*static_cast<const InstrumentReading *>(reading.constData()));
    else
        setReading(std::nullopt);
}

void InstrumentPaintItem::setReading(const std::optional<InstrumentReading> &reading)
{
    // Two empty optionals compare equal, so clearing twice emits nothing. The other setters stop
    // early in the same way, which spares QML from re-evaluating its bindings.
    if (reading == m_reading)
        return;
    m_reading = reading;
    changed();
}

void InstrumentPaintItem::setForm(InstrumentForm form)
{
    if (form == m_form)
        return;
    m_form = form;
    changed();
}

void InstrumentPaintItem::setColors(const FernloColors &colors)
{
    if (colors == m_context.colors)
        return;
    m_context.colors = colors;
    changed();
}

void InstrumentPaintItem::setTypography(const FernloTypography &type)
{
    if (type == m_context.type)
        return;
    m_context.type = type;
    changed();
}

void InstrumentPaintItem::setEffects(const FernloEffects &effects)
{
    if (effects == m_context.effects)
        return;
    m_context.effects = effects;
    changed();
}

void InstrumentPaintItem::setElevation(const FernloElevation &elevation)
{
    if (elevation == m_context.elevation)
        return;
    m_context.elevation = elevation;
    changed();
}

// Call this after the new value is stored: directly connected bindings read the getters during the
// emit and would otherwise see the old input. The one signal notifies for the whole set of
// properties, so a change of form also re-evaluates the colours.
void InstrumentPaintItem::changed()
{
    Q_EMIT inputsChanged();
}

std::optional<instrumentdetail::Paint> InstrumentPaintItem::paint() const
{
    if (!m_reading)
        return std::nullopt;
    // Works on a copy, since the text environment comes from this item at the time of the call and
    // m_context keeps just the token sets current.
    InstrumentPaintContext context = m_context;
    context.text = textEnvironmentOf(this);
    return instrumentdetail::Paint(std::move(context), *m_reading, m_form);
}

// Gives QML the font held by a painter made for this item's text environment, rather than the
// style's own font. Nothing else of the painter is used.
QFont InstrumentPaintItem::resolved(const InstrumentTextStyle &style) const
{
    return paintedTextPainter(textEnvironmentOf(this), style.base.font(), QString(), 1)->font();
}

namespace {

double paintItemLineBox(const InstrumentTextStyle &style)
{
    // A style without a factor gets a box as high as its font size: size 12 gives 12, and with a
    // factor of 7/6 it gives 14.
    return style.lineHeight.value_or(1.0) * style.base.fontSize;
}

} // namespace

QString InstrumentPaintItem::valueText() const
{
    const auto p = paint();
    return p ? p->valueText() : QString();
}

QColor InstrumentPaintItem::valueColor() const
{
    const auto p = paint();
    return p ? p->valueColor() : QColor();
}

QString InstrumentPaintItem::unitText() const
{
    const auto p = paint();
    return p ? p->unitText() : QString();
}

QFont InstrumentPaintItem::unitFont() const
{
    const auto p = paint();
    return p ? resolved(p->unit()) : QFont();
}

QColor InstrumentPaintItem::unitColor() const
{
    const auto p = paint();
    return p ? p->unit().color : QColor();
}

double InstrumentPaintItem::unitLineHeight() const
{
    const auto p = paint();
    return p ? paintItemLineBox(p->unit()) : 0;
}

double InstrumentPaintItem::unitSlot() const
{
    const auto p = paint();
    return p ? p->unitSlot() : 0;
}

// The full label, read straight from the reading; fitLabel() gives the shortened one.
QString InstrumentPaintItem::labelText() const
{
    return m_reading ? m_reading->label() : QString();
}

QFont InstrumentPaintItem::labelFont() const
{
    const auto p = paint();
    return p ? resolved(p->label()) : QFont();
}

QColor InstrumentPaintItem::labelColor() const
{
    const auto p = paint();
    return p ? p->labelColor() : QColor();
}

double InstrumentPaintItem::labelLineHeight() const
{
    const auto p = paint();
    return p ? paintItemLineBox(p->label()) : 0;
}

double InstrumentPaintItem::labelFloor() const
{
    const auto p = paint();
    return p ? p->labelFloor() : 0;
}

// A missing word and a missing reading both come out as an empty string.
QString InstrumentPaintItem::word() const
{
    const auto p = paint();
    return p ? p->indicator().word.value_or(QString()) : QString();
}

QFont InstrumentPaintItem::wordFont() const
{
    const auto p = paint();
    return p ? resolved(p->wordStyle()) : QFont();
}

QColor InstrumentPaintItem::wordColor() const
{
    const auto p = paint();
    return p ? p->wordColor() : QColor();
}

double InstrumentPaintItem::wordLineHeight() const
{
    const auto p = paint();
    return p ? paintItemLineBox(p->wordStyle()) : 0;
}

bool InstrumentPaintItem::hasGlyph() const
{
    const auto p = paint();
    return p && p->indicator().hasGlyph;
}

// The family as its plain enum number. As 0 is also the fallback without a reading, decide by
// hasGlyph whether there is a glyph to show.
int InstrumentPaintItem::glyphFamily() const
{
    const auto p = paint();
    return p ? static_cast<int>(p->glyph().family) : 0;
}

double InstrumentPaintItem::glyphSize() const
{
    const auto p = paint();
    return p ? p->glyph().size : 0;
}

QString InstrumentPaintItem::mappedTextValue() const
{
    const auto p = paint();
    return p ? p->mappedTextValue() : QString();
}

QColor InstrumentPaintItem::mappedFill() const
{
    const auto p = paint();
    // Tests the record, the mapped paint and the fill in that order, as reading through an empty
    // optional is undefined. Transparent is named explicitly because a default QColor is invalid,
    // not transparent.
    return p && p->mapped() && p->mapped()->fill ? *p->mapped()->fill : QColor(Qt::transparent);
}

QColor InstrumentPaintItem::mappedBorderColor() const
{
    const auto p = paint();
    return p && p->mapped() && p->mapped()->border ? p->mapped()->border->color : QColor(Qt::transparent);
}

// Uses the same condition as mappedBorderColor(), so a width of 0 and a transparent colour go
// together when there is no border.
double InstrumentPaintItem::mappedBorderWidth() const
{
    const auto p = paint();
    return p && p->mapped() && p->mapped()->border ? p->mapped()->border->width : 0;
}

QString InstrumentPaintItem::semantics() const
{
    return m_reading ? instrumentSemanticsOf(*m_reading) : QString();
}

QString InstrumentPaintItem::fitLabel(double maxWidth) const
{
    const auto p = paint();
    return p ? p->fitLabel(maxWidth) : QString();
}

QVariantList InstrumentPaintItem::valueCandidates() const
{
    QVariantList out;
    // The keys are a contract with QML. Here lineHeight is a factor, to be handed back as it is to
    // valueLockupWidth().
    if (const auto p = paint())
        for (const instrumentdetail::ValueCandidate &c : p->valueCandidates())
            out.append(QVariantMap{{QStringLiteral("fontSize"), c.fontSize}, {QStringLiteral("lineHeight"), c.lineHeight}});
    return out;
}

QFont InstrumentPaintItem::valueFont(double fontSize) const
{
    const auto p = paint();
    // resolved() reads the style's base font and not its line-height factor; the 1.1 completes the
    // candidate.
    return p ? resolved(p->valueStyle({fontSize, 1.1})) : QFont();
}

double InstrumentPaintItem::valueLockupWidth(double fontSize, double lineHeight) const
{
    const auto p = paint();
    return p ? p->valueLockupWidth(p->valueStyle({fontSize, lineHeight})) : 0;
}

double InstrumentPaintItem::indicatorWidth(bool withWord) const
{
    const auto p = paint();
    return p ? p->indicatorWidth(withWord) : 0;
}

QVariantMap InstrumentPaintItem::fitMappedWord(double maxWidth) const
{
    const auto p = paint();
    // Returns the same keys as the fitted case, so bindings need no special case without a
    // reading. A negative width is raised to 0: -5 gives 0.
    if (!p)
        return {{QStringLiteral("font"), QFont()},
                {QStringLiteral("color"), QColor(Qt::transparent)},
                {QStringLiteral("lineHeight"), 0.0},
                {QStringLiteral("width"), 0.0},
                {QStringLiteral("maxWidth"), std::max(0.0, maxWidth)}};
    const instrumentdetail::MappedFit fit = p->fitMappedWord(maxWidth);
    // Unlike in valueCandidates(), lineHeight is a pixel height here: factor times font size. The
    // maxWidth entry is the one the fit reports, not the argument.
    return {{QStringLiteral("font"), resolved(fit.style)},
            {QStringLiteral("color"), fit.style.color},
            {QStringLiteral("lineHeight"), paintItemLineBox(fit.style)},
            {QStringLiteral("width"), fit.line.width},
            {QStringLiteral("maxWidth"), fit.maxWidth}};
}

} // namespace korvo::ds
