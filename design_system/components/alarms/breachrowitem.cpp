/*
 * Stores the inputs of a breach row and works out its texts and colours from them on each read, so
 * no derived value can go stale. The setters share one helper that compares, stores and then
 * signals. The layout switch runs apart from this, driven by changes of the item's width.
 */
#include "design_system/components/alarms/breachrowitem.h"

#include "design_system/components/alarms/alarmtexts.h"

#include <cmath>

namespace korvo::ds {

namespace {

// NaN stands for an absent limit and never equals itself, so a plain comparison would report a
// change each time an absent limit is set again.
bool breachRowSameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool breachRowSameList(const QList<double> &a, const QList<double> &b)
{
    // The sizes are compared first because std::equal reads as many elements from b as a holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), breachRowSameNumber);
}

} // namespace

BreachRowItem::BreachRowItem(QQuickItem *parent)
    : QQuickItem(parent)
{
}

namespace {

// Sets `member` and tells the row when the value really changed.
template<typename T, typename Same>
void breachRowAssign(BreachRowItem *row, T &member, const T &value, Same same)
{
    if (same(member, value))
        return;
    // The value is stored before the signal goes out, since bindings read the getters again while
    // it is being delivered.
    member = value;
    Q_EMIT row->inputsChanged();
}

constexpr auto breachRowEq = [](const auto &a, const auto &b) { return a == b; };

} // namespace

void BreachRowItem::setTitle(const QString &title) { breachRowAssign(this, m_title, title, breachRowEq); }
void BreachRowItem::setValueText(const QString &text) { breachRowAssign(this, m_valueText, text, breachRowEq); }
void BreachRowItem::setLimitText(const QString &text) { breachRowAssign(this, m_limitText, text, breachRowEq); }
void BreachRowItem::setDirection(BreachDirection direction)
{
    breachRowAssign(this, m_direction, direction, breachRowEq);
}
void BreachRowItem::setWarning(bool warning) { breachRowAssign(this, m_warning, warning, breachRowEq); }
void BreachRowItem::setTrend(const QList<double> &trend) { breachRowAssign(this, m_trend, trend, breachRowSameList); }
void BreachRowItem::setLimitValue(double value)
{
    breachRowAssign(this, m_limitValue, value, breachRowSameNumber);
}
void BreachRowItem::setBreachIndex(int index) { breachRowAssign(this, m_breachIndex, index, breachRowEq); }
void BreachRowItem::setColors(const FernloColors &colors) { breachRowAssign(this, m_colors, colors, breachRowEq); }

bool BreachRowItem::hasLimit() const { return alarmTextPresent(m_limitText); }

QString BreachRowItem::limitLine() const
{
    if (!hasLimit())
        return {};
    if (m_direction == BreachDirection::at)
        return QStringLiteral(" \u00B7 at limit");
    // Starts with a space because it is appended to the value: below a limit of "20 %" gives " ▼
    // 20 %".
    return u' ' + BreachDirectionWords::arrow(m_direction) + u' ' + m_limitText;
}

// A line needs two points, and isfinite turns away both the NaN of an absent limit and an infinite
// one.
bool BreachRowItem::hasSparkline() const { return m_trend.size() >= 2 && std::isfinite(m_limitValue); }

QColor BreachRowItem::severityColor() const { return m_warning ? m_colors.warning : m_colors.critical; }

QColor BreachRowItem::severityTextColor() const { return m_warning ? m_colors.warningText : m_colors.criticalText; }

QColor BreachRowItem::backgroundColor() const { return m_warning ? m_colors.surface : m_colors.criticalTint; }

QString BreachRowItem::semanticSentence() const
{
    return semanticSentenceOf(m_title, m_valueText, m_limitText, m_direction, m_warning);
}

QString BreachRowItem::semanticSentenceOf(const QString &title, const QString &valueText, const QString &limitText,
                                          BreachDirection direction, bool warning)
{
    // For example "Tank low", "18 %", "20 %", below and warning give "Tank low, warning threshold
    // breach, 18 % below limit 20 %, no alert rule". Without a limit text the bare value takes the
    // middle part.
    const QString breach =
        alarmTextPresent(limitText) ? BreachDirectionWords::sentence(direction, valueText, limitText) : valueText;
    return title + QStringLiteral(", ") + (warning ? QStringLiteral("warning") : QStringLiteral("critical"))
        + QStringLiteral(" threshold breach, ") + breach + QStringLiteral(", no alert rule");
}

void BreachRowItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Signals when the width crosses the threshold and not on every resize: 470 to 490 does, 490
    // to 600 does not.
    if ((newGeometry.width() >= kWideFrom) != (oldGeometry.width() >= kWideFrom))
        Q_EMIT wideChanged();
}

} // namespace korvo::ds
