#pragma once

// The paint record for QML: the fonts, colours, texts and widths of one
// reading in one form, measured in this item's place, for the lockup
// components (InstrumentValueLockup, InstrumentIndicatorLockup,
// InstrumentLabelText, InstrumentMappedText). InstrumentPaint.qml binds the
// theme. The item itself draws nothing and takes no space.

#include "design_system/components/instruments/instrumentpaint.h"

#include <QFont>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

class InstrumentPaintItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant reading READ readingVariant WRITE setReadingVariant NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::InstrumentFormNs::InstrumentForm form READ form WRITE setForm NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloTypography typography READ typography WRITE setTypography NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloEffects effects READ effects WRITE setEffects NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloElevation elevation READ elevation WRITE setElevation NOTIFY inputsChanged)

    Q_PROPERTY(bool hasReading READ hasReading NOTIFY inputsChanged)
    Q_PROPERTY(QString valueText READ valueText NOTIFY inputsChanged)
    Q_PROPERTY(QColor valueColor READ valueColor NOTIFY inputsChanged)
    Q_PROPERTY(QString unitText READ unitText NOTIFY inputsChanged)
    Q_PROPERTY(QFont unitFont READ unitFont NOTIFY inputsChanged)
    Q_PROPERTY(QColor unitColor READ unitColor NOTIFY inputsChanged)
    Q_PROPERTY(double unitLineHeight READ unitLineHeight NOTIFY inputsChanged)
    Q_PROPERTY(double unitSlot READ unitSlot NOTIFY inputsChanged)
    Q_PROPERTY(QString labelText READ labelText NOTIFY inputsChanged)
    Q_PROPERTY(QFont labelFont READ labelFont NOTIFY inputsChanged)
    Q_PROPERTY(QColor labelColor READ labelColor NOTIFY inputsChanged)
    Q_PROPERTY(double labelLineHeight READ labelLineHeight NOTIFY inputsChanged)
    Q_PROPERTY(double labelFloor READ labelFloor NOTIFY inputsChanged)
    Q_PROPERTY(QString word READ word NOTIFY inputsChanged)
    Q_PROPERTY(QFont wordFont READ wordFont NOTIFY inputsChanged)
    Q_PROPERTY(QColor wordColor READ wordColor NOTIFY inputsChanged)
    Q_PROPERTY(double wordLineHeight READ wordLineHeight NOTIFY inputsChanged)
    Q_PROPERTY(bool hasGlyph READ hasGlyph NOTIFY inputsChanged)
    Q_PROPERTY(int glyphFamily READ glyphFamily NOTIFY inputsChanged)
    Q_PROPERTY(double glyphSize READ glyphSize NOTIFY inputsChanged)
    Q_PROPERTY(QString mappedTextValue READ mappedTextValue NOTIFY inputsChanged)
    // The mapped surface: transparent and 0 wide where the paint has none.
    Q_PROPERTY(QColor mappedFill READ mappedFill NOTIFY inputsChanged)
    Q_PROPERTY(QColor mappedBorderColor READ mappedBorderColor NOTIFY inputsChanged)
    Q_PROPERTY(double mappedBorderWidth READ mappedBorderWidth NOTIFY inputsChanged)
    Q_PROPERTY(QString semantics READ semantics NOTIFY inputsChanged)

public:
    explicit InstrumentPaintItem(QQuickItem *parent = nullptr);

    [[nodiscard]] QVariant readingVariant() const;
    void setReadingVariant(const QVariant &reading);
    void setReading(const std::optional<InstrumentReading> &reading);
    [[nodiscard]] InstrumentForm form() const { return m_form; }
    void setForm(InstrumentForm form);
    [[nodiscard]] FernloColors colors() const { return m_context.colors; }
    void setColors(const FernloColors &colors);
    [[nodiscard]] FernloTypography typography() const { return m_context.type; }
    void setTypography(const FernloTypography &type);
    [[nodiscard]] FernloEffects effects() const { return m_context.effects; }
    void setEffects(const FernloEffects &effects);
    [[nodiscard]] FernloElevation elevation() const { return m_context.elevation; }
    void setElevation(const FernloElevation &elevation);

    // The record of the current inputs; none without a reading.
    [[nodiscard]] std::optional<instrumentdetail::Paint> paint() const;

    [[nodiscard]] bool hasReading() const { return m_reading.has_value(); }
    [[nodiscard]] QString valueText() const;
    [[nodiscard]] QColor valueColor() const;
    [[nodiscard]] QString unitText() const;
    [[nodiscard]] QFont unitFont() const;
    [[nodiscard]] QColor unitColor() const;
    [[nodiscard]] double unitLineHeight() const;
    [[nodiscard]] double unitSlot() const;
    [[nodiscard]] QString labelText() const;
    [[nodiscard]] QFont labelFont() const;
    [[nodiscard]] QColor labelColor() const;
    [[nodiscard]] double labelLineHeight() const;
    [[nodiscard]] double labelFloor() const;
    [[nodiscard]] QString word() const;
    [[nodiscard]] QFont wordFont() const;
    [[nodiscard]] QColor wordColor() const;
    [[nodiscard]] double wordLineHeight() const;
    [[nodiscard]] bool hasGlyph() const;
    [[nodiscard]] int glyphFamily() const;
    [[nodiscard]] double glyphSize() const;
    [[nodiscard]] QString mappedTextValue() const;
    [[nodiscard]] QColor mappedFill() const;
    [[nodiscard]] QColor mappedBorderColor() const;
    [[nodiscard]] double mappedBorderWidth() const;
    [[nodiscard]] QString semantics() const;

    // The invokables below change with inputsChanged: a binding that calls
    // one reads a property first, e.g. { paint.labelText; return paint.fitLabel(w) }.

    // The label fitted to a width.
    Q_INVOKABLE [[nodiscard]] QString fitLabel(double maxWidth) const;
    // The value sizes to try, largest first: [{fontSize, lineHeight}].
    Q_INVOKABLE [[nodiscard]] QVariantList valueCandidates() const;
    // The value font at a size, and its line box in pixels.
    Q_INVOKABLE [[nodiscard]] QFont valueFont(double fontSize) const;
    // Value width + 4 + unitSlot at a candidate.
    Q_INVOKABLE [[nodiscard]] double valueLockupWidth(double fontSize, double lineHeight) const;
    Q_INVOKABLE [[nodiscard]] double indicatorWidth(bool withWord) const;
    // The mapped word fitted to a width: {font, color, lineHeight (px), width, maxWidth}.
    Q_INVOKABLE [[nodiscard]] QVariantMap fitMappedWord(double maxWidth) const;

Q_SIGNALS:
    void inputsChanged();

private:
    [[nodiscard]] QFont resolved(const InstrumentTextStyle &style) const;
    void changed();

    std::optional<InstrumentReading> m_reading;
    InstrumentForm m_form = InstrumentForm::ledger;
    InstrumentPaintContext m_context;
};

} // namespace korvo::ds
