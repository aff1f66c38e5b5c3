#pragma once

// Small painted layers of the equipment cards. Each paints once per change of
// its inputs; animations only change their opacity.

#include "design_system/components/alarms/compositeequipmentcard.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/painters/imagepainteditem.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// The halo behind the equipment art: a radial gradient from `color` at alpha
// 0.18 in the centre to alpha 0 at the edge of the item's square.
class EquipmentCardHalo : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit EquipmentCardHalo(QQuickItem *parent = nullptr);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();

private:
    QColor m_color;
};

// A raster ornament, contained and centred, faded at its rim: opaque to 55 %
// of half the box, transparent from 98 %. Hidden from assistive technology.
class EquipmentCardOrnament : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY sourceChanged)
public:
    explicit EquipmentCardOrnament(QQuickItem *parent = nullptr);
    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    [[nodiscard]] bool loaded() const { return !m_image.isNull(); }
    void paint(QPainter *painter) override;

    // The ornament of `image` in a box of `size`, masked at its rim.
    [[nodiscard]] static QImage masked(const QImage &image, QSize size);

Q_SIGNALS:
    void sourceChanged();

private:
    QUrl m_source;
    QImage m_image;
};

// The blurred shadow a glowing text casts, drawn behind a Text of the same
// font and text at the same place (the item is grown by the blur's reach on
// every side, given by `margin`).
class GlowTextShadow : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY lookChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius NOTIFY lookChanged)
    Q_PROPERTY(double margin READ margin NOTIFY lookChanged)
public:
    explicit GlowTextShadow(QQuickItem *parent = nullptr);
    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] QFont font() const { return m_font; }
    void setFont(const QFont &font);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] double blurRadius() const { return m_blurRadius; }
    void setBlurRadius(double radius);
    [[nodiscard]] double margin() const;
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void lookChanged();

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    double m_blurRadius = 0;
};

// QML access to the equipment cards' rules that are not the alarm card's own.
class EquipmentCards : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString alarmChipText READ alarmChipText CONSTANT)
    Q_PROPERTY(QString acknowledgeText READ acknowledgeText CONSTANT)
    Q_PROPERTY(QString openPanelText READ openPanelText CONSTANT)
    Q_PROPERTY(QString evidenceText READ evidenceText CONSTANT)
public:
    explicit EquipmentCards(QObject *parent = nullptr);

    // The cards' own words.
    [[nodiscard]] static QString alarmChipText() { return QStringLiteral("ALARM"); }
    [[nodiscard]] static QString acknowledgeText() { return QStringLiteral("Acknowledge"); }
    [[nodiscard]] static QString openPanelText() { return QStringLiteral("Open panel"); }
    [[nodiscard]] static QString evidenceText() { return QStringLiteral("EVIDENCE"); }

    Q_INVOKABLE [[nodiscard]] QString compositeSemanticLabel(const QString &title, const QString &rollupLabel,
                                                             const QVariant &headline,
                                                             const QVariantList &readings) const;
    Q_INVOKABLE [[nodiscard]] bool statusPillLoud(const QColor &color, const korvo::ds::FernloColors &colors) const;
    Q_INVOKABLE [[nodiscard]] korvo::ds::CompositeReading reading(const QVariant &value) const;
    Q_INVOKABLE [[nodiscard]] QList<korvo::ds::CompositeReading> readingList(const QVariantList &values) const;
    Q_INVOKABLE [[nodiscard]] QFont withPixelSize(const QFont &font, double size) const;
};

} // namespace korvo::ds
