#pragma once

// The instrument bank's texts as one painted item: every row's label,
// indicator, value and unit or mapped word, placed at layout time by the
// bank resolver against the item's width and the height the bank has
// (availableHeight). The bands are separate items that InstrumentBank.qml
// places in bandRects, so a glide repaints no text. The item's implicit
// height is the column's height: the available height when the rows fit,
// else their natural height for the scroller.

#include "design_system/components/instruments/instrumentbandgeometry.h"
#include "design_system/components/instruments/instrumentbanklayout.h"
#include "design_system/painters/imagepainteditem.h"

#include <QList>
#include <QRectF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <limits>
#include <optional>

namespace korvo::ds {

class InstrumentBankItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Each entry holds a korvo::ds::InstrumentReading, in row order.
    Q_PROPERTY(QVariantList readings READ readings WRITE setReadings NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputsChanged)
    // The height the bank has; Infinity for an unbounded bank.
    Q_PROPERTY(double availableHeight READ availableHeight WRITE setAvailableHeight NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloTypography typography READ typography WRITE setTypography NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloEffects effects READ effects WRITE setEffects NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloElevation elevation READ elevation WRITE setElevation NOTIFY inputsChanged)

    Q_PROPERTY(QString semantics READ semantics NOTIFY inputsChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY layoutChanged)
    Q_PROPERTY(bool scrolls READ scrolls NOTIFY layoutChanged)
    Q_PROPERTY(bool hasBands READ hasBands NOTIFY layoutChanged)
    Q_PROPERTY(double lineHeight READ lineHeight NOTIFY layoutChanged)
    Q_PROPERTY(double pitch READ pitch NOTIFY layoutChanged)
    Q_PROPERTY(double space READ space NOTIFY layoutChanged)
    // How many bands stand, and where (item coordinates).
    Q_PROPERTY(int bandCount READ bandCount NOTIFY bandCountChanged)
    Q_PROPERTY(QList<QRectF> bandRects READ bandRects NOTIFY layoutChanged)
    Q_PROPERTY(korvo::ds::InstrumentBandGeometry bandGeometry READ bandGeometry CONSTANT)
    // Hover tips: [{x, y, width, height, text}] where a label or word may be
    // cut or is hidden.
    Q_PROPERTY(QVariantList tips READ tips NOTIFY layoutChanged)

public:
    using Piece = InstrumentBankPiece;
    using Tip = InstrumentBankTip;

    explicit InstrumentBankItem(QQuickItem *parent = nullptr);

    [[nodiscard]] QVariantList readings() const { return m_readingList; }
    void setReadings(const QVariantList &readings);
    void setReadings(const QList<InstrumentReading> &readings);
    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString &title);
    [[nodiscard]] double availableHeight() const { return m_availableHeight; }
    void setAvailableHeight(double height);
    [[nodiscard]] FernloColors colors() const { return m_context.colors; }
    void setColors(const FernloColors &colors);
    [[nodiscard]] FernloTypography typography() const { return m_context.type; }
    void setTypography(const FernloTypography &type);
    [[nodiscard]] FernloEffects effects() const { return m_context.effects; }
    void setEffects(const FernloEffects &effects);
    [[nodiscard]] FernloElevation elevation() const { return m_context.elevation; }
    void setElevation(const FernloElevation &elevation);

    [[nodiscard]] QString semantics() const;
    [[nodiscard]] const std::optional<InstrumentBankFit> &fit() const { return m_fit; }
    [[nodiscard]] double contentHeight() const { return m_fit ? m_fit->contentHeight : 0; }
    [[nodiscard]] bool scrolls() const { return m_fit && m_fit->scrolls; }
    [[nodiscard]] bool hasBands() const { return m_fit && m_fit->bands; }
    [[nodiscard]] double lineHeight() const { return m_fit ? m_fit->lineHeight : 0; }
    [[nodiscard]] double pitch() const { return m_fit ? m_fit->pitch : 0; }
    [[nodiscard]] double space() const { return m_fit ? m_fit->space : 0; }
    [[nodiscard]] int bandCount() const { return int(m_bandRects.size()); }
    [[nodiscard]] QList<QRectF> bandRects() const { return m_bandRects; }
    [[nodiscard]] static InstrumentBandGeometry bandGeometry() { return InstrumentBandGeometry::bankRow(); }
    [[nodiscard]] QVariantList tips() const;
    [[nodiscard]] const QList<Tip> &tipList() const { return m_tips; }
    // What the last layout placed, and how often the item painted; for tests.
    [[nodiscard]] const QList<Piece> &pieces() const { return m_pieces; }
    [[nodiscard]] int paintCount() const { return m_paints; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void inputsChanged();
    void layoutChanged();
    void bandCountChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void inputChanged();
    void relayout();

    QVariantList m_readingList;
    QList<InstrumentReading> m_readings;
    QString m_title;
    double m_availableHeight = std::numeric_limits<double>::infinity();
    InstrumentPaintContext m_context;
    std::optional<InstrumentBankFit> m_fit;
    QList<Piece> m_pieces;
    QList<QRectF> m_bandRects;
    QList<Tip> m_tips;
    int m_paints = 0;
};

} // namespace korvo::ds
