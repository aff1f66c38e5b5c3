#pragma once

// The drawing vocabulary shared by the instrument tile and bank: measured
// lines behind one process-wide memo, the indicator and mapped-word paint,
// the value sizes to try, label and mapped-word fitting, and the spoken
// summary of a reading.

#include "design_system/components/instruments/instrumentenums.h"
#include "design_system/components/instruments/instrumentreading.h"
#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/tokens/appearancemode.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernloeffects.h"
#include "design_system/tokens/fernloelevation.h"
#include "design_system/tokens/fernlotextstyle.h"
#include "design_system/tokens/fernlotypography.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QQuickItem;

namespace korvo::ds {

// A line-height factor of 7/6, as the label, unit and word styles use it.
inline constexpr double kInstrumentLineHeight76 = 1.1666666666666667;

// A theme text style with a colour and, optionally, a line-height factor (the
// line box is factor × font size high).
struct InstrumentTextStyle {
    FernloTextStyle base;
    QColor color;
    std::optional<double> lineHeight;

    [[nodiscard]] double fontSize() const { return base.fontSize; }
    friend bool operator==(const InstrumentTextStyle &a, const InstrumentTextStyle &b)
    {
        return a.base == b.base && a.color.rgba() == b.color.rgba() && a.lineHeight == b.lineHeight;
    }
};

// Everything the paint takes from where it is drawn: the theme's token sets
// and the text environment that measurement uses.
struct InstrumentPaintContext {
    FernloColors colors;
    FernloTypography type;
    FernloEffects effects;
    FernloElevation elevation;
    TextEnvironment text;

    // The tokens in force at `item` (the standard dark set before a theme is
    // in scope) and its text environment.
    [[nodiscard]] static InstrumentPaintContext of(const QQuickItem *item);
    [[nodiscard]] static InstrumentPaintContext forAppearance(AppearanceMode mode, TextEnvironment text = {});
};

// What marks a reading's safety state next to its value.
struct InstrumentIndicator {
    InstrumentFamily family = InstrumentFamily::neutral;
    std::optional<QString> word;
    bool hasGlyph = false;

    [[nodiscard]] static InstrumentIndicator of(const InstrumentReading &reading);
    friend bool operator==(const InstrumentIndicator &, const InstrumentIndicator &) = default;
};

// How a value-mapped state word and its surface are coloured.
struct InstrumentMappedPaint {
    struct Border {
        double width = 1;
        QColor color;
        friend bool operator==(const Border &a, const Border &b)
        {
            return a.width == b.width && a.color.rgba() == b.color.rgba();
        }
    };

    std::optional<QColor> fill;
    std::optional<Border> border;
    QColor textColor;
    int weight = 400;

    [[nodiscard]] static InstrumentMappedPaint resolve(const InstrumentPaintContext &context,
                                                       const InstrumentReading &reading);
    friend bool operator==(const InstrumentMappedPaint &a, const InstrumentMappedPaint &b)
    {
        const auto sameColor = [](const std::optional<QColor> &x, const std::optional<QColor> &y) {
            return x.has_value() == y.has_value() && (!x || x->rgba() == y->rgba());
        };
        return sameColor(a.fill, b.fill) && a.border == b.border && a.textColor.rgba() == b.textColor.rgba() &&
               a.weight == b.weight;
    }
};

// Shortens a label to fit maxWidth, counting grapheme clusters: labels of up
// to three characters stay whole; longer ones first keep their tail behind a
// middle "…", then are cut at the end, and never get shorter than the floor.
// `measure` gives a text's width in the label style.
[[nodiscard]] QString fitInstrumentLabel(const QString &label, const std::function<double(const QString &)> &measure,
                                         double maxWidth);
// The first three characters (trailing blanks dropped) and "…" for a label
// longer than three characters; otherwise the label.
[[nodiscard]] QString instrumentLabelFloorText(const QString &label);
// The label from its sixth-last non-blank character on; none with fewer than
// six non-blank characters or when that is the whole label.
[[nodiscard]] std::optional<QString> instrumentLabelTail(const QString &label);

// The spoken summary of a reading, its non-empty parts joined by ", ".
[[nodiscard]] QString instrumentSemanticsOf(const InstrumentReading &reading);

namespace instrumentdetail {

// The measured box of one unwrapped line.
struct Line {
    double width = 0;
    double height = 0;
    double baseline = 0;
    friend bool operator==(const Line &, const Line &) = default;
};

// Measures one line through the process-wide memo: a stored box for a key
// seen before, else a fresh layout (stored; the memo is emptied first when
// it holds more than 4096 entries).
[[nodiscard]] Line measure(const TextEnvironment &environment, const QString &text,
                           const InstrumentTextStyle &style);
// How many boxes the memo holds, and how many layouts it has made; for tests.
[[nodiscard]] int lineMemoSize();
[[nodiscard]] qint64 lineMemoLayouts();
void clearLineMemo();

// The largest baseline plus the largest descent below it; 0 for no lines.
[[nodiscard]] double rowHeight(const QList<Line> &lines);
// True when the text holds no ASCII a to z.
[[nodiscard]] bool hasNoDescender(const QString &text);

// A font size with its line-height factor.
struct ValueCandidate {
    double fontSize = 0;
    double lineHeight = 0;
    friend bool operator==(const ValueCandidate &, const ValueCandidate &) = default;
};

// A mapped word fitted to a width.
struct MappedFit {
    InstrumentTextStyle style;
    Line line;
    double maxWidth = 0;
};

// The severity glyph as the paint places it: family, colour, a square of
// `size` whose bottom sits on the text baseline (`baseline` from its top).
struct GlyphPlacement {
    InstrumentFamily family = InstrumentFamily::neutral;
    QColor color;
    double size = 0;
    double baseline = 0;
};

// The paint record of one reading in one form: every style, colour and width
// the tile and the bank draw with. Only measurements are memoised.
class Paint {
public:
    Paint(InstrumentPaintContext context, InstrumentReading reading, InstrumentForm form);

    [[nodiscard]] const InstrumentPaintContext &context() const { return m_context; }
    [[nodiscard]] const InstrumentReading &reading() const { return m_reading; }
    [[nodiscard]] InstrumentForm form() const { return m_form; }
    [[nodiscard]] const FernloColors &colors() const { return m_context.colors; }
    [[nodiscard]] const FernloTypography &type() const { return m_context.type; }
    [[nodiscard]] const InstrumentIndicator &indicator() const { return m_indicator; }
    [[nodiscard]] const std::optional<InstrumentMappedPaint> &mapped() const { return m_mapped; }

    [[nodiscard]] Line measure(const QString &text, const InstrumentTextStyle &style) const;

    // Value.
    [[nodiscard]] QString valueText() const;
    [[nodiscard]] QColor valueColor() const;
    [[nodiscard]] InstrumentTextStyle valueStyle(const ValueCandidate &candidate) const;
    [[nodiscard]] QList<ValueCandidate> valueCandidates() const;
    [[nodiscard]] InstrumentTextStyle unit() const;
    [[nodiscard]] QString unitText() const;
    [[nodiscard]] double unitSlot() const;
    // Value width + 4 + unitSlot.
    [[nodiscard]] double valueLockupWidth(const InstrumentTextStyle &style) const;
    static constexpr double kLockupGap = 4;

    // Label.
    [[nodiscard]] InstrumentTextStyle label() const;
    [[nodiscard]] QColor labelColor() const;
    [[nodiscard]] double labelFloor() const;
    [[nodiscard]] QString fitLabel(double maxWidth) const;

    // Indicator.
    [[nodiscard]] QColor wordColor() const;
    [[nodiscard]] InstrumentTextStyle wordStyle() const;
    [[nodiscard]] GlyphPlacement glyph() const;
    [[nodiscard]] double indicatorWidth(bool withWord) const;

    // Mapped word.
    [[nodiscard]] double mappedWordSize() const;
    [[nodiscard]] InstrumentTextStyle mappedWordAt(double size) const;
    [[nodiscard]] InstrumentTextStyle mappedWord() const { return mappedWordAt(mappedWordSize()); }
    [[nodiscard]] QString mappedTextValue() const;
    [[nodiscard]] MappedFit fitMappedWord(double maxWidth) const;

    // The value scale of the form: ledger 1.0, stacked 1.2, comfortable 1.6, phone 1.4.
    [[nodiscard]] static double formScale(InstrumentForm form);

private:
    InstrumentPaintContext m_context;
    InstrumentReading m_reading;
    InstrumentForm m_form;
    InstrumentIndicator m_indicator;
    std::optional<InstrumentMappedPaint> m_mapped;
};

} // namespace instrumentdetail

} // namespace korvo::ds
