/*
 * Derives the texts, styles, colours and widths needed to draw an instrument reading. A context
 * taken from an item or an appearance goes with the reading into Paint, whose constructor settles
 * the indicator and, for a mapped reading, its colours; the other methods compute from these on
 * each call. Their text widths come from one measuring function backed by a shared memo. Label
 * shortening and the spoken summary stand apart as free functions, so they can be used without a
 * Paint.
 */
#include "design_system/components/instruments/instrumentpaint.h"

#include "design_system/components/rows/statusrecipe.h"
#include "design_system/theme/fernlo.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

// Everything that changes a line's metrics. Qt has no text scaler, so the
// scale is always 1 and is left out; the ambient font stands for the
// default text style.
struct PaintLineKey {
    QString text;
    double fontSize = 0;
    int fontWeight = 0;
    double lineHeight = 0; // 0: the font's own
    double letterSpacing = 0;
    QString fontFamily;
    QStringList fontFeatures;
    bool boldText = false;
    QString ambientFont;

    friend bool operator==(const PaintLineKey &, const PaintLineKey &) = default;
};

// Covers the fields that equality compares. A new property that affects metrics must also go into
// the struct and the key built in measure(), or lines of different size would share an entry.
size_t qHash(const PaintLineKey &k, size_t seed = 0) noexcept
{
    return qHashMulti(seed, k.text, k.fontSize, k.fontWeight, k.lineHeight, k.letterSpacing, k.fontFamily,
                      k.fontFeatures, k.boldText, k.ambientFont);
}

struct PaintLineMemo {
    QHash<PaintLineKey, instrumentdetail::Line> lines;
    qint64 layouts = 0;
};

PaintLineMemo &paintLineMemo()
{
    // One memo serves all measure() calls and has no lock, so those calls must come from one
    // thread.
    static PaintLineMemo memo;
    return memo;
}

// Tested before an insert, so the memo grows to 4097 entries and the next miss empties it and
// starts again with one.
constexpr int kPaintMemoLimit = 4096;

bool paintIsRegionalIndicators(const QString &cluster)
{
    // An empty cluster must not count, as the loop below would accept it without looking at
    // anything.
    if (cluster.isEmpty())
        return false;
    for (const uint c : cluster.toUcs4())
        if (c < 0x1F1E6 || c > 0x1F1FF)
            return false;
    return true;
}

// Grapheme clusters. Qt 6.4's finder can pair regional indicators across
// flags after an emoji sequence, so runs of them are paired again here, two
// by two from the start of the run.
QStringList paintGraphemes(const QString &text)
{
    QStringList clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            clusters.append(text.mid(start, end - start));
        start = end;
    }
    QStringList out;
    QString run;
    const auto flushRun = [&] {
        // Works on code points because each indicator takes two UTF-16 units. A run of five gives
        // clusters of two, two and one.
        const QList<uint> points = run.toUcs4();
        for (qsizetype i = 0; i < points.size(); i += 2)
            out.append(QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData() + i),
                                         std::min<qsizetype>(2, points.size() - i)));
        run.clear();
    };
    for (const QString &cluster : std::as_const(clusters)) {
        if (paintIsRegionalIndicators(cluster)) {
            run += cluster;
            continue;
        }
        flushRun();
        out.append(cluster);
    }
    // A run that ends the text has no following cluster to flush it.
    flushRun();
    return out;
}

bool paintIsBlank(const QString &grapheme)
{
    return !grapheme.isEmpty() && grapheme.front().isSpace();
}

QString paintHead(const QStringList &chars, qsizetype n)
{
    // Trailing spaces go so that an ellipsis follows a visible character: four graphemes of "Oil
    // pressure" give "Oil", not "Oil ".
    QString head = chars.mid(0, n).join(QString());
    qsizetype end = head.size();
    while (end > 0 && head.at(end - 1).isSpace())
        --end;
    head.truncate(end);
    return head;
}

const QString kPaintEllipsis = u"\u2026"_s;

QColor paintOver(const QColor &top, const QColor &bottom)
{
    // Source-over blending on colours that are not premultiplied. A half-transparent top over an
    // opaque bottom has weights 0.5 and 0.5, so the channels average and the alpha is 1. Two fully
    // transparent colours return early, before the division by zero.
    const double a = top.alphaF();
    const double b = bottom.alphaF() * (1 - a);
    const double out = a + b;
    if (out <= 0)
        return QColor(0, 0, 0, 0);
    const auto mix = [&](double t, double u) { return (t * a + u * b) / out; };
    QColor c;
    c.setRgbF(static_cast<float>(mix(top.redF(), bottom.redF())), static_cast<float>(mix(top.greenF(), bottom.greenF())),
              static_cast<float>(mix(top.blueF(), bottom.blueF())), static_cast<float>(out));
    return c;
}

InstrumentTextStyle paintStyle(FernloTextStyle base, QColor color, std::optional<double> lineHeight)
{
    return {std::move(base), std::move(color), lineHeight};
}

} // namespace

InstrumentPaintContext InstrumentPaintContext::of(const QQuickItem *item)
{
    // An item without a theme, or no item, falls back to the dark appearance but still passes
    // through the text environment lookup.
    if (item && Fernlo::of(item))
        return {flColors(item), flType(item), flEffects(item), flElevation(item), textEnvironmentOf(item)};
    return forAppearance(AppearanceMode::dark, textEnvironmentOf(item));
}

InstrumentPaintContext InstrumentPaintContext::forAppearance(AppearanceMode mode, TextEnvironment text)
{
    const FernloThemePtr theme = fernloTheme(mode);
    return {flColors(theme.get()), flType(theme.get()), flEffects(theme.get()), flElevation(theme.get()),
            std::move(text)};
}

// ---- indicator and mapped paint ----

InstrumentIndicator InstrumentIndicator::of(const InstrumentReading &r)
{
    // A state word (running, off) from data that stopped arriving is marked
    // stale as a number would be: it may no longer be the state.
    if (r.mapped())
        return {r.family(), r.stale() ? std::optional(u"STALE"_s) : std::nullopt,
                r.family() != InstrumentFamily::neutral};
    // Tested before family and direction, so a reading without data shows no limit word even if
    // those are set.
    if (r.noData())
        return {InstrumentFamily::neutral, u"NO DATA"_s, false};
    if (r.family() == InstrumentFamily::neutral)
        return {InstrumentFamily::neutral, r.stale() ? std::optional(u"STALE"_s) : std::nullopt, false};
    // From here the family is warning or alarm, and the limit word takes precedence over STALE: a
    // stale reading beyond its outer high limit shows HIHI.
    if (r.direction() == InstrumentDirection::low)
        return {r.family(), r.outer() ? u"LOLO"_s : u"LO"_s, true};
    if (r.direction() == InstrumentDirection::high)
        return {r.family(), r.outer() ? u"HIHI"_s : u"HI"_s, true};
    // No direction is known here, so the word names the family instead of a side.
    if (r.family() == InstrumentFamily::warning)
        return {InstrumentFamily::warning, u"WARN"_s, true};
    return {InstrumentFamily::alarm, u"ALARM"_s, true};
}

InstrumentMappedPaint InstrumentMappedPaint::resolve(const InstrumentPaintContext &context,
                                                     const InstrumentReading &reading)
{
    const FernloColors &colors = context.colors;
    const auto borderOf = [](const StatusRecipe &recipe) -> std::optional<Border> {
        if (!recipe.border)
            return std::nullopt;
        return Border{recipe.border->width, recipe.border->color};
    };
    switch (reading.family()) {
    case InstrumentFamily::alarm: {
        const StatusRecipe recipe = StatusRecipe::resolve(colors, context.effects, colors.critical);
        return {recipe.fill, borderOf(recipe), recipe.foreground, 700};
    }
    case InstrumentFamily::warning: {
        const StatusRecipe recipe = StatusRecipe::resolve(colors, context.effects, colors.warning);
        // The warning fill is blended with the surface first, so a translucent fill keeps its look
        // whatever lies beneath; the alarm fill is passed on as it is.
        return {paintOver(recipe.fill, colors.surface), borderOf(recipe), recipe.foreground, 700};
    }
    case InstrumentFamily::neutral:
        break;
    }
    // Placed after the switch so that a family outside the enum is also painted as neutral. Stale
    // data changes the text colour but leaves fill and weight alone.
    const StatusRecipe recipe = StatusRecipe::neutral(colors, context.elevation, reading.mappedLit());
    return {recipe.fill, std::nullopt, reading.stale() ? colors.neutral : recipe.foreground,
            reading.mappedLit() ? 700 : 600};
}

// ---- label fitting ----

std::optional<QString> instrumentLabelTail(const QString &label)
{
    // Finds the end of the label that holds six non-blank graphemes, keeping the blanks between
    // them. "Pump bearing temp 2" gives "g temp 2", which is eight graphemes long.
    const QStringList chars = paintGraphemes(label);
    int counted = 0;
    for (qsizetype i = chars.size() - 1; i >= 0; --i) {
        if (paintIsBlank(chars.at(i)))
            continue;
        if (++counted == 6) {
            // The tail would be the whole label, so there is nothing to cut before it.
            if (i == 0)
                return std::nullopt;
            return chars.mid(i).join(QString());
        }
    }
    return std::nullopt;
}

QString instrumentLabelFloorText(const QString &label)
{
    const QStringList chars = paintGraphemes(label);
    // Cutting at three would save nothing and only add the ellipsis.
    if (chars.size() <= 3)
        return label;
    return paintHead(chars, 3) + kPaintEllipsis;
}

QString fitInstrumentLabel(const QString &label, const std::function<double(const QString &)> &measure,
                           double maxWidth)
{
    if (label.isEmpty())
        return label;
    // The small allowance absorbs rounding when the offered width was itself computed from
    // measured text.
    const double limit = maxWidth + 0.001;
    if (measure(label) <= limit)
        return label;
    const QStringList chars = paintGraphemes(label);
    const qsizetype count = chars.size();
    if (count <= 3)
        return label;
    // A middle cut comes first because it keeps the end, which often tells similar labels apart.
    // For "Pump bearing temp 2", 19 graphemes with a tail of 8, the head starts at 10 so that at
    // least one grapheme is dropped, and shrinks to 3.
    if (const std::optional<QString> tail = instrumentLabelTail(label)) {
        const qsizetype tailLength = paintGraphemes(*tail).size();
        for (qsizetype n = count - tailLength - 1; n >= 3; --n) {
            const QString candidate = paintHead(chars, n) + kPaintEllipsis + *tail;
            if (measure(candidate) <= limit)
                return candidate;
        }
    }
    // Stops at four because a head of three is the floor text returned below.
    for (qsizetype n = count - 1; n >= 4; --n) {
        const QString candidate = paintHead(chars, n) + kPaintEllipsis;
        if (measure(candidate) <= limit)
            return candidate;
    }
    // Returned even if it is too wide; callers need to reserve labelFloor() for it to fit.
    return instrumentLabelFloorText(label);
}

// ---- spoken summary ----

QString instrumentSemanticsOf(const InstrumentReading &r)
{
    // Collects phrases in speaking order. An alarm of 95 bar beyond its outer high limit of 90
    // becomes "Oil pressure, 95 bar, high-high alarm, above 90".
    QStringList parts;
    parts.append(r.label());
    if (r.mapped())
        parts.append(r.mappedText().value_or(r.valueText()));
    else if (r.noData())
        parts.append(u"no data"_s);
    else
        parts.append((r.valueText() + u' ' + r.unit()).trimmed());
    // A mapped neutral state is complete with its own text. An unmapped neutral reading enters but
    // adds an empty word, and its limit is spoken only if it has a direction.
    if (!(r.mapped() && r.family() == InstrumentFamily::neutral)) {
        QString word;
        if (r.family() == InstrumentFamily::alarm)
            word = u"alarm"_s;
        else if (r.family() == InstrumentFamily::warning)
            word = u"warning"_s;
        if (!word.isEmpty()) {
            if (r.direction() == InstrumentDirection::low)
                word.prepend(r.outer() ? u"low-low "_s : u"low "_s);
            else if (r.direction() == InstrumentDirection::high)
                word.prepend(r.outer() ? u"high-high "_s : u"high "_s);
        }
        parts.append(word);
        if (r.limitText() && r.direction() == InstrumentDirection::high)
            parts.append(u"above "_s + *r.limitText());
        else if (r.limitText() && r.direction() == InstrumentDirection::low)
            parts.append(u"below "_s + *r.limitText());
    }
    if (r.stale())
        parts.append(u"stale"_s);
    // Drops the empty word of a neutral reading or an empty label, which would otherwise leave
    // doubled commas.
    parts.removeIf([](const QString &p) { return p.isEmpty(); });
    return parts.join(u", "_s);
}

namespace instrumentdetail {

// ---- measuring ----

Line measure(const TextEnvironment &environment, const QString &text, const InstrumentTextStyle &style)
{
    const FernloTextStyle &b = style.base;
    // Colour is absent from the key because it does not alter metrics, so the same text in two
    // colours shares one entry. Line height 0 stands for none given.
    PaintLineKey key{text,
                     b.fontSize,
                     b.fontWeight,
                     style.lineHeight.value_or(0),
                     b.letterSpacing,
                     b.fontFamily,
                     b.fontFeatures,
                     environment.boldText,
                     environment.ambientFont.key()};
    PaintLineMemo &memo = paintLineMemo();
    if (const auto it = memo.lines.constFind(key); it != memo.lines.cend())
        return *it;

    auto painter = paintedTextPainter(environment, b.font(), text, 1);
    // The style holds a multiple, the painter takes pixels: 1.1 at size 20 becomes 22.
    if (style.lineHeight)
        painter->setLineHeight(*style.lineHeight * b.fontSize);
    painter->layout();
    const Line line{painter->width(), painter->height(), painter->firstBaseline()};
    ++memo.layouts;

    if (memo.lines.size() > kPaintMemoLimit)
        memo.lines.clear();
    memo.lines.insert(std::move(key), line);
    return line;
}

int lineMemoSize()
{
    return static_cast<int>(paintLineMemo().lines.size());
}

qint64 lineMemoLayouts()
{
    return paintLineMemo().layouts;
}

void clearLineMemo()
{
    // The layout counter is left alone, so it keeps counting across a clear.
    paintLineMemo().lines.clear();
}

double rowHeight(const QList<Line> &lines)
{
    if (lines.isEmpty())
        return 0;
    double ascent = 0;
    double descent = 0;
    for (const Line &l : lines) {
        ascent = std::max(ascent, l.baseline);
        descent = std::max(descent, l.height - l.baseline);
    }
    return ascent + descent;
}

bool hasNoDescender(const QString &text)
{
    // A coarse test: any letter from a to z counts, even "x", while digits, capitals and an empty
    // text pass.
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'a' && c <= u'z'; });
}

// ---- the paint record ----

Paint::Paint(InstrumentPaintContext context, InstrumentReading reading, InstrumentForm form)
    : m_context(std::move(context))
    , m_reading(std::move(reading))
    , m_form(form)
    , m_indicator(InstrumentIndicator::of(m_reading))
{
    // Reads the members because the parameters have been moved from; m_reading must also be
    // initialised before m_indicator, which is built from it. For unmapped readings m_mapped stays
    // empty, and the colour methods branch on that.
    if (m_reading.mapped())
        m_mapped = InstrumentMappedPaint::resolve(m_context, m_reading);
}

Line Paint::measure(const QString &text, const InstrumentTextStyle &style) const
{
    return instrumentdetail::measure(m_context.text, text, style);
}

double Paint::formScale(InstrumentForm form)
{
    // The factor feeds both valueCandidates() and mappedWordSize(), so a change here resizes
    // numbers and state words together.
    switch (form) {
    case InstrumentForm::ledger:
        return 1.0;
    case InstrumentForm::stacked:
        return 1.2;
    case InstrumentForm::comfortable:
        return 1.6;
    case InstrumentForm::phone:
        return 1.4;
    }
    return 1.0;
}

QString Paint::valueText() const
{
    const QString text = m_reading.valueText();
    // The dash stands in for the value everywhere, so its width is what gets measured.
    if (m_reading.noData() && text.isEmpty())
        return u"\u2014"_s;
    return text;
}

QColor Paint::valueColor() const
{
    // Missing data outranks staleness.
    if (m_reading.noData())
        return colors().textSecondary;
    if (m_reading.stale())
        return colors().neutral;
    return colors().textPrimary;
}

InstrumentTextStyle Paint::valueStyle(const ValueCandidate &candidate) const
{
    return paintStyle(type().figureMedium.withFontSize(candidate.fontSize), valueColor(), candidate.lineHeight);
}

QList<ValueCandidate> Paint::valueCandidates() const
{
    // Candidates run from the tallest line to the lowest. For a base of 20 in the comfortable
    // form, a primary reading gives 20 × 1.6 × 1.25 = 40, then 32, both at line height 1.1, and
    // then 32 at 1.0 if the text allows it.
    const double base = type().figureMedium.fontSize;
    const double scale = formScale(m_form);
    double boost = 1.0;
    if (m_reading.isPrimary()) {
        switch (m_form) {
        case InstrumentForm::ledger:
        case InstrumentForm::stacked:
            boost = 1.2;
            break;
        case InstrumentForm::comfortable:
            boost = 1.25;
            break;
        case InstrumentForm::phone:
            boost = 1.0;
            break;
        }
    }
    QList<ValueCandidate> out{{base * scale * boost, 1.1}};
    // Without a boost this would repeat the first candidate.
    if (boost != 1.0)
        out.append({base * scale, 1.1});
    // The tighter line leaves less room below the baseline, so it is offered only to texts that
    // pass the descender test.
    if (hasNoDescender(valueText()))
        out.append({base * scale, 1.0});
    return out;
}

InstrumentTextStyle Paint::unit() const
{
    const bool small = m_form == InstrumentForm::ledger || m_form == InstrumentForm::stacked;
    FernloTextStyle base = small ? type().caption : type().label;
    base.fontWeight = 400;
    base.letterSpacing = 0;
    const QColor color = m_reading.stale() && !m_reading.noData() ? colors().neutral : colors().textSecondary;
    return paintStyle(std::move(base), color, kInstrumentLineHeight76);
}

QString Paint::unitText() const
{
    return m_reading.noData() ? QString() : m_reading.unit();
}

double Paint::unitSlot() const
{
    const InstrumentTextStyle style = unit();
    // Short units share a minimum slot of three zeros, which keeps values aligned across readings.
    // With a 6 px zero, a 16 px unit gets 18 px and a 30 px unit gets 30.
    return std::max(3 * measure(u"0"_s, style).width, measure(unitText(), style).width);
}

double Paint::valueLockupWidth(const InstrumentTextStyle &style) const
{
    // Counts the slot, not the unit's own width, so a reading without data still reserves room for
    // a unit.
    return measure(valueText(), style).width + kLockupGap + unitSlot();
}

QColor Paint::labelColor() const
{
    if (m_mapped && m_reading.family() == InstrumentFamily::alarm) {
        QColor c = m_mapped->textColor;
        // Multiplies the existing alpha, so a text colour already at 0.5 ends at 0.4.
        c.setAlphaF(c.alphaF() * 0.8f);
        return c;
    }
    return colors().textSecondary;
}

InstrumentTextStyle Paint::label() const
{
    FernloTextStyle base = type().caption;
    base.letterSpacing = 0;
    return paintStyle(std::move(base), labelColor(), kInstrumentLineHeight76);
}

double Paint::labelFloor() const
{
    if (m_reading.label().isEmpty())
        return 0;
    // Measures the text fitInstrumentLabel() falls back to, in the style fitLabel() uses, so a
    // slot this wide holds that last resort.
    return measure(instrumentLabelFloorText(m_reading.label()), label()).width;
}

QString Paint::fitLabel(double maxWidth) const
{
    const InstrumentTextStyle style = label();
    return fitInstrumentLabel(
        m_reading.label(), [&](const QString &text) { return measure(text, style).width; }, maxWidth);
}

QColor Paint::wordColor() const
{
    // Taken first so that word, glyph and state text of a mapped reading share one colour.
    if (m_mapped)
        return m_mapped->textColor;
    switch (m_indicator.family) {
    case InstrumentFamily::alarm:
        return colors().criticalText;
    case InstrumentFamily::warning:
        return colors().warningText;
    case InstrumentFamily::neutral:
        break;
    }
    return colors().textSecondary;
}

InstrumentTextStyle Paint::wordStyle() const
{
    return paintStyle(type().microStrong, wordColor(), kInstrumentLineHeight76);
}

GlyphPlacement Paint::glyph() const
{
    // indicatorWidth() repeats this side length; both must change together or the reserved width
    // no longer matches the glyph.
    const double side = 10 * type().scale;
    return {m_indicator.family, wordColor(), side, side};
}

double Paint::indicatorWidth(bool withWord) const
{
    const bool hasWord = m_indicator.word.has_value();
    if (!hasWord && !m_indicator.hasGlyph)
        return 0;
    double width = m_indicator.hasGlyph ? 10 * type().scale : 0;
    // The gap is added only between a glyph and a word. A word alone, such as NO DATA, takes just
    // its own width, and leaving the word out then gives 0.
    if (withWord && hasWord) {
        if (m_indicator.hasGlyph)
            width += kLockupGap;
        width += measure(*m_indicator.word, wordStyle()).width;
    }
    return width;
}

double Paint::mappedWordSize() const
{
    return type().labelStrong.fontSize * formScale(m_form);
}

InstrumentTextStyle Paint::mappedWordAt(double size) const
{
    FernloTextStyle base = type().labelStrong.withFontSize(size);
    QColor color = colors().textPrimary;
    if (m_mapped) {
        base.fontWeight = m_mapped->weight;
        color = m_mapped->textColor;
    }
    return paintStyle(std::move(base), color, kInstrumentLineHeight76);
}

QString Paint::mappedTextValue() const
{
    return m_reading.mappedText().value_or(m_reading.valueText());
}

MappedFit Paint::fitMappedWord(double maxWidth) const
{
    // A negative offer, possible once other parts have been subtracted, counts as no room.
    const double width = std::max(0.0, maxWidth);
    const QString text = mappedTextValue();
    const double baseSize = type().labelStrong.fontSize;
    const auto fitAt = [&](double size) {
        const InstrumentTextStyle style = mappedWordAt(size);
        return MappedFit{style, measure(text, style), width};
    };
    MappedFit fit = fitAt(mappedWordSize());
    if (fit.line.width <= width)
        return fit;
    // Shrinks in half-pixel steps while still above the base size. A base of 13 in the comfortable
    // form tries 20.8, 20.3 and so on to 13.3, then 13. In the ledger form the first size is
    // already the base, so the loop does not run.
    for (int step = 1; mappedWordSize() - 0.5 * step > baseSize; ++step) {
        fit = fitAt(mappedWordSize() - 0.5 * step);
        if (fit.line.width <= width)
            return fit;
    }
    // The base size is the floor, so this result can still be wider than the offer; MappedFit
    // carries both widths for the caller to compare.
    return fitAt(baseSize);
}

} // namespace instrumentdetail

} // namespace korvo::ds
