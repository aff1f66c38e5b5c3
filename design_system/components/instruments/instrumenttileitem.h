#pragma once

// The instrument tile: label, value, unit, limit word and severity glyph,
// laid out at layout time by the rung resolver and painted by one small child
// item that covers only the texts' ink, so a frame fills, copies and composes
// no empty tile area. The band and the mark-label row are separate items that
// InstrumentTile.qml places in bandRect and marksRect, so a glide of the band
// repaints no text.

#include "design_system/components/instruments/instrumentbandgeometry.h"
#include "design_system/components/instruments/instrumenttileresolver.h"
#include "design_system/painters/imagepainteditem.h"

#include <QFont>
#include <QGlyphRun>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

class InstrumentTileItem;

// Paints a tile's texts and glyphs; the tile places it over their ink.
class InstrumentTileTextItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
public:
    explicit InstrumentTileTextItem(InstrumentTileItem *tile);
    void paint(QPainter *painter) override;

private:
    InstrumentTileItem *m_tile;
};

class InstrumentTileItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant reading READ readingVariant WRITE setReadingVariant NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::InstrumentFormNs::InstrumentForm form READ form WRITE setForm NOTIFY inputsChanged)
    Q_PROPERTY(bool titleBarShown READ titleBarShown WRITE setTitleBarShown NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloTypography typography READ typography WRITE setTypography NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloEffects effects READ effects WRITE setEffects NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloElevation elevation READ elevation WRITE setElevation NOTIFY inputsChanged)

    Q_PROPERTY(int rung READ rung NOTIFY layoutChanged)
    Q_PROPERTY(bool hasBand READ hasBand NOTIFY layoutChanged)
    Q_PROPERTY(QRectF bandRect READ bandRect NOTIFY layoutChanged)
    Q_PROPERTY(korvo::ds::InstrumentBandGeometry bandGeometry READ bandGeometry NOTIFY layoutChanged)
    Q_PROPERTY(bool hasMarks READ hasMarks NOTIFY layoutChanged)
    Q_PROPERTY(QRectF marksRect READ marksRect NOTIFY layoutChanged)
    Q_PROPERTY(QString semantics READ semantics NOTIFY inputsChanged)
    // The band's surface for an unmapped alarm reading: the critical fill over
    // the card; transparent otherwise (the band lies on the card).
    Q_PROPERTY(QColor tint READ tint NOTIFY inputsChanged)
    // The full label where the layout hides it or may cut it; else empty.
    Q_PROPERTY(QString hiddenLabel READ hiddenLabel NOTIFY layoutChanged)

public:
    // One text or glyph the tile paints; `origin` is the baseline start of a
    // text, the top left of a glyph.
    struct Piece {
        QString text;
        InstrumentTextStyle style;
        QPointF origin;
        double maxWidth = 0;
        bool glyph = false;
        instrumentdetail::GlyphPlacement glyphData;
        // What paint() draws, resolved at layout: the style's font as the
        // item's text environment makes it, the text cut to maxWidth, and
        // its shaped glyphs with the baseline at y = 0.
        QFont font;
        QString shown;
        QList<QGlyphRun> runs;
    };

    explicit InstrumentTileItem(QQuickItem *parent = nullptr);

    [[nodiscard]] QVariant readingVariant() const;
    void setReadingVariant(const QVariant &reading);
    void setReading(const std::optional<InstrumentReading> &reading);
    [[nodiscard]] InstrumentForm form() const { return m_form; }
    void setForm(InstrumentForm form);
    [[nodiscard]] bool titleBarShown() const { return m_titleBarShown; }
    void setTitleBarShown(bool shown);
    [[nodiscard]] FernloColors colors() const { return m_context.colors; }
    void setColors(const FernloColors &colors);
    [[nodiscard]] FernloTypography typography() const { return m_context.type; }
    void setTypography(const FernloTypography &type);
    [[nodiscard]] FernloEffects effects() const { return m_context.effects; }
    void setEffects(const FernloEffects &effects);
    [[nodiscard]] FernloElevation elevation() const { return m_context.elevation; }
    void setElevation(const FernloElevation &elevation);

    [[nodiscard]] int rung() const { return m_fit ? static_cast<int>(m_fit->rung) : -1; }
    [[nodiscard]] const std::optional<InstrumentTileFit> &fit() const { return m_fit; }
    [[nodiscard]] bool hasBand() const { return !m_bandRect.isNull(); }
    [[nodiscard]] QRectF bandRect() const { return m_bandRect; }
    [[nodiscard]] InstrumentBandGeometry bandGeometry() const { return m_bandGeometry; }
    [[nodiscard]] bool hasMarks() const { return !m_marksRect.isNull(); }
    [[nodiscard]] QRectF marksRect() const { return m_marksRect; }
    [[nodiscard]] QString semantics() const;
    [[nodiscard]] QColor tint() const;
    [[nodiscard]] QString hiddenLabel() const { return m_hiddenLabel; }
    // What the last layout placed, and how often the texts painted; for tests.
    [[nodiscard]] const QList<Piece> &pieces() const { return m_pieces; }
    [[nodiscard]] int paintCount() const { return m_paints; }
    // The item that paints the texts, and the box (tile coordinates, whole
    // pixels) it covers: every piece's ink inside the tile.
    [[nodiscard]] InstrumentTileTextItem *textItem() const { return m_text; }
    [[nodiscard]] QRect inkBox() const { return m_inkBox; }

    // Paints the pieces in tile coordinates.
    void paint(QPainter *painter);

Q_SIGNALS:
    void inputsChanged();
    void layoutChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void inputChanged();
    void relayout();
    void resolvePieceTexts();
    void placeText();

    std::optional<InstrumentReading> m_reading;
    InstrumentForm m_form = InstrumentForm::comfortable;
    bool m_titleBarShown = false;
    InstrumentPaintContext m_context;
    std::optional<InstrumentTileFit> m_fit;
    QList<Piece> m_pieces;
    QList<Piece> m_shapedBefore; // the pieces of the layout before, during a relayout
    QRectF m_bandRect;
    InstrumentBandGeometry m_bandGeometry;
    QRectF m_marksRect;
    QString m_hiddenLabel;
    InstrumentTileTextItem *m_text = nullptr;
    QRect m_inkBox;
    int m_paints = 0;
};

} // namespace korvo::ds
