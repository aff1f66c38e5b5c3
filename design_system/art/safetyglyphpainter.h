#pragma once

#include "design_system/art/safetyglyphs.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/painters/imagepainteditem.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// Draws the safety glyph of a severity, size by size. Without a colour it
// takes the severity's colour from `colors` (SafetyGlyph.qml binds the
// theme's); without a label it is announced by the severity's name.
class SafetyGlyphPainter : public korvo::ds::ImagePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::SafetySeverityNs::SafetySeverity severity READ severity WRITE setSeverity NOTIFY lookChanged)
    Q_PROPERTY(bool filled READ filled WRITE setFilled NOTIFY lookChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    // An invalid colour (the default, or after resetColor) means "by severity".
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY lookChanged)
    // A null label (the default) means "by severity".
    Q_PROPERTY(QString semanticLabel READ semanticLabel WRITE setSemanticLabel NOTIFY lookChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY lookChanged)
    Q_PROPERTY(QColor resolvedColor READ resolvedColor NOTIFY lookChanged)
    Q_PROPERTY(QString resolvedLabel READ resolvedLabel NOTIFY lookChanged)
    Q_PROPERTY(QString pictureKey READ pictureKey NOTIFY lookChanged)

public:
    explicit SafetyGlyphPainter(QQuickItem *parent = nullptr);

    [[nodiscard]] SafetySeverity severity() const { return m_severity; }
    void setSeverity(SafetySeverity severity);
    [[nodiscard]] bool filled() const { return m_filled; }
    void setFilled(bool filled);
    [[nodiscard]] qreal size() const { return m_size; }
    void setSize(qreal size);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void resetColor();
    [[nodiscard]] QString semanticLabel() const { return m_label; }
    void setSemanticLabel(const QString &label);
    [[nodiscard]] FernloColors colors() const { return m_colors; }
    void setColors(const FernloColors &colors);

    [[nodiscard]] SafetyGlyphLook look() const;
    [[nodiscard]] QColor resolvedColor() const { return look().color; }
    [[nodiscard]] QString resolvedLabel() const { return look().label; }
    [[nodiscard]] QString pictureKey() const { return look().pictureKey; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void lookChanged();
    void sizeChanged();

private:
    void changed();

    SafetySeverity m_severity = SafetySeverity::critical;
    bool m_filled = false;
    qreal m_size = 20;
    QColor m_color;
    QString m_label;
    FernloColors m_colors;
};

} // namespace korvo::ds
