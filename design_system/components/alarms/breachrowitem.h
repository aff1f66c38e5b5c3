/*
 * Gives a QML view one breach's inputs as writable properties and the resulting texts, colours and
 * layout choice as read-only ones. The inputs and the values derived from them share a single
 * change signal, so setting one input makes QML read all of its bindings on them again. The wide
 * flag depends on the item's width instead and has its own signal. A new input therefore needs a
 * setter that emits the shared signal, or the derived values on screen stay old.
 */
#pragma once

#include "design_system/components/alarms/breachdirection.h"
#include "design_system/tokens/fernlocolors.h"

#include <QColor>
#include <QList>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <limits>

namespace korvo::ds {

// The inputs and every choice of BreachRow.qml: one threshold breach that no
// alert rule covers. Optional inputs reset to absent when a binding gives
// undefined (an empty limit text, a NaN limit value, breach index -1), so a
// missing text reads as empty instead of failing the binding.
class BreachRowItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle RESET resetTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString valueText READ valueText WRITE setValueText RESET resetValueText NOTIFY inputsChanged)
    Q_PROPERTY(QString limitText READ limitText WRITE setLimitText RESET resetLimitText NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::BreachDirection direction READ direction WRITE setDirection NOTIFY inputsChanged)
    Q_PROPERTY(bool warning READ warning WRITE setWarning NOTIFY inputsChanged)
    Q_PROPERTY(QList<double> trend READ trend WRITE setTrend RESET resetTrend NOTIFY inputsChanged)
    Q_PROPERTY(double limitValue READ limitValue WRITE setLimitValue RESET resetLimitValue NOTIFY inputsChanged)
    Q_PROPERTY(int breachIndex READ breachIndex WRITE setBreachIndex RESET resetBreachIndex NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY inputsChanged)

    Q_PROPERTY(bool hasLimit READ hasLimit NOTIFY inputsChanged)
    Q_PROPERTY(QString limitLine READ limitLine NOTIFY inputsChanged)
    Q_PROPERTY(bool hasSparkline READ hasSparkline NOTIFY inputsChanged)
    Q_PROPERTY(bool wide READ wide NOTIFY wideChanged)
    Q_PROPERTY(QColor severityColor READ severityColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor severityTextColor READ severityTextColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY inputsChanged)
    Q_PROPERTY(QString semanticSentence READ semanticSentence NOTIFY inputsChanged)

public:
    // Inclusive: a row exactly 480 wide is already wide. The alert card's row body has its own
    // constant of the same value, so changing one does not move the other.
    static constexpr double kWideFrom = 480;

    explicit BreachRowItem(QQuickItem *parent = nullptr);

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString &title);
    // The resets go through their setters, so resetting an input that is already absent emits
    // nothing.
    void resetTitle() { setTitle({}); }
    [[nodiscard]] QString valueText() const { return m_valueText; }
    void setValueText(const QString &text);
    void resetValueText() { setValueText({}); }
    [[nodiscard]] QString limitText() const { return m_limitText; }
    void setLimitText(const QString &text);
    void resetLimitText() { setLimitText({}); }
    [[nodiscard]] BreachDirection direction() const { return m_direction; }
    // Direction, warning and colors have no reset, so a binding that yields undefined is an error
    // for them and leaves the old value in place.
    void setDirection(BreachDirection direction);
    [[nodiscard]] bool warning() const { return m_warning; }
    void setWarning(bool warning);
    [[nodiscard]] QList<double> trend() const { return m_trend; }
    void setTrend(const QList<double> &trend);
    void resetTrend() { setTrend({}); }
    [[nodiscard]] double limitValue() const { return m_limitValue; }
    void setLimitValue(double value);
    // NaN and not 0 marks the absent limit, because 0 is a valid limit.
    void resetLimitValue() { setLimitValue(std::numeric_limits<double>::quiet_NaN()); }
    // Kept for the view to read; none of the derived values here depend on it.
    [[nodiscard]] int breachIndex() const { return m_breachIndex; }
    void setBreachIndex(int index);
    void resetBreachIndex() { setBreachIndex(-1); }
    [[nodiscard]] FernloColors colors() const { return m_colors; }
    void setColors(const FernloColors &colors);

    // Depends on the limit's text, while the sparkline depends on its number. The two are set
    // separately, so a row can have either one without the other.
    [[nodiscard]] bool hasLimit() const;
    // After the value: " · at limit", or " ▲ <limit>" / " ▼ <limit>"; empty
    // without a limit text.
    [[nodiscard]] QString limitLine() const;
    // At least two samples and a limit value.
    [[nodiscard]] bool hasSparkline() const;
    // Must use the same comparison as geometryChange, which decides when wideChanged is emitted;
    // if they differed, bindings would miss a switch of layout.
    [[nodiscard]] bool wide() const { return width() >= kWideFrom; }
    [[nodiscard]] QColor severityColor() const;
    [[nodiscard]] QColor severityTextColor() const;
    [[nodiscard]] QColor backgroundColor() const;
    [[nodiscard]] QString semanticSentence() const;

    // "<title>, <critical|warning> threshold breach, <breach>, no alert rule".
    [[nodiscard]] static QString semanticSentenceOf(const QString &title, const QString &valueText,
                                                    const QString &limitText, BreachDirection direction,
                                                    bool warning);

Q_SIGNALS:
    // Carries no hint of which input changed, so a handler has to read whatever it needs.
    void inputsChanged();
    void wideChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QString m_title;
    QString m_valueText;
    QString m_limitText;
    BreachDirection m_direction = BreachDirection::above;
    bool m_warning = false;
    QList<double> m_trend;
    double m_limitValue = std::numeric_limits<double>::quiet_NaN();
    int m_breachIndex = -1;
    // Gives the colour getters a complete set of tokens to read until a binding supplies the
    // theme's own.
    FernloColors m_colors = FernloColors::dark();
};

} // namespace korvo::ds
