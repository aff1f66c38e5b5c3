/*
 * Turns the state of one alarm into the words, colours and layout choices that its row shows.
 * Setters pass through alarmRowAssign, which stores a changed value and emits both change signals,
 * so bindings read the derived getters again. AlarmRowTexts builds sentences and spans from plain
 * values, with one set of rules for the cascade and another for the ledger; the item picks by its
 * layout. No derived value is kept: the getters compute from the stored inputs, and texts() adds
 * the acknowledgement offer to a copy before the ledger details are built.
 */
#include "design_system/components/alarms/alarmrowcompact.h"

#include "design_system/components/alarms/alarmtexts.h"

#include <QVariantMap>

#include <cmath>

namespace korvo::ds {

namespace {

constexpr double kRowUnit = 4;

const QString kRowDot = QStringLiteral(" \u00B7 ");

// NaN stands for an absent number and never equals itself, so without the second test writing NaN
// over NaN would signal a change each time.
bool alarmRowSameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool alarmRowSameList(const QList<double> &a, const QList<double> &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), alarmRowSameNumber);
}

// Sets `member` and tells the item when the value really changed.
template<typename T, typename Same>
void alarmRowAssign(AlarmRowCompactItem *item, T &member, const T &value, Same same)
{
    // An equal value returns before any signal, which keeps a binding that writes the same value
    // again from waking every reader of the row.
    if (same(member, value))
        return;
    member = value;
    Q_EMIT item->inputsChanged();
    Q_EMIT item->layoutChanged();
}

constexpr auto alarmRowEq = [](const auto &a, const auto &b) { return a == b; };

} // namespace

QString AlarmRowTexts::compare() const
{
    if (direction == BreachDirection::at)
        return valueText + QStringLiteral(" at limit");
    return valueText + u' ' + BreachDirectionWords::word(direction) + u' ' + limitText;
}

// With a reading, title "Clearwell level", warning, "1.2 m" below "1.5 m" and age "3 min" give
// "Clearwell level, warning, 1.2 m below 1.5 m, 3 min ago, unacknowledged".
QString AlarmRowTexts::cascadeSentence() const
{
    QStringList parts{title, warning ? QStringLiteral("warning") : QStringLiteral("alarm")};
    if (alarmTextPresent(valueText)) {
        // A missing limit text reads as empty: the value stands alone. "—" is read as given.
        const QString breach = limitText.isEmpty() && direction != BreachDirection::at ? valueText : compare();
        parts << breach + QStringLiteral(", ") + age + QStringLiteral(" ago");
    } else {
        if (!detail.isEmpty())
            parts << detail;
        // Without a reading the age is spoken as given, so a text such as "Since 9:41 AM" reads
        // well here and gains no "ago".
        if (!age.isEmpty())
            parts << age;
    }
    parts << (acknowledged ? QStringLiteral("acknowledged") : QStringLiteral("unacknowledged"));
    if (acknowledged && alarmTextPresent(ackText))
        parts << ackText;
    return parts.join(QStringLiteral(", "));
}

QString AlarmRowTexts::ledgerSentence() const
{
    QStringList parts{title, info ? QStringLiteral("notice")
                                  : (warning ? QStringLiteral("warning") : QStringLiteral("critical"))};
    if (alarmTextPresent(valueText)) {
        // Unlike in the cascade, a limit text that does not count as present leaves the value
        // alone, even when the direction is at.
        const QString breach = alarmTextPresent(limitText) ? compare() : valueText;
        parts << breach + QStringLiteral(", ") + age + QStringLiteral(" ago");
    } else {
        if (!detail.isEmpty())
            parts << detail;
        parts << age + QStringLiteral(" ago");
    }
    parts << (acknowledged ? QStringLiteral("acknowledged") : QStringLiteral("unacknowledged"));
    if (acknowledged && alarmTextPresent(ackText))
        parts << ackText;
    for (const AlarmRowStatus &status : statuses)
        parts << status.label;
    return parts.join(QStringLiteral(", "));
}

// Must branch on the same conditions as cascadeLimitSpan, since the two form one line: without a
// limit "1.2 m · " is followed by the age, and at the limit "6.0 bar · " by "at limit · 1 h".
QString AlarmRowTexts::cascadeValueSpan() const
{
    if (direction == BreachDirection::at || limitText.isEmpty())
        return valueText + kRowDot;
    return valueText + u' ' + BreachDirectionWords::arrow(direction) + u' ';
}

QString AlarmRowTexts::cascadeLimitSpan() const
{
    if (direction == BreachDirection::at)
        return QStringLiteral("at limit") + kRowDot + age;
    if (limitText.isEmpty())
        return age;
    return limitText + kRowDot + age;
}

// For "1.2 m" below "1.5 m", unacknowledged and with no acknowledgement offered, the list is
// "below 1.5 m", "unacknowledged", then the statuses. Without a reading a non-empty detail must
// stay first, because ledgerDetailsVariant counts on that place.
QList<AlarmRowStatus> AlarmRowTexts::ledgerDetails() const
{
    QList<AlarmRowStatus> items;
    if (alarmTextPresent(valueText)) {
        if (alarmTextPresent(limitText)) {
            items << AlarmRowStatus{direction == BreachDirection::at
                                        ? QStringLiteral("at limit")
                                        : BreachDirectionWords::word(direction) + u' ' + limitText};
        }
    } else if (!detail.isEmpty()) {
        items << AlarmRowStatus{detail};
    }
    if (acknowledged) {
        if (alarmTextPresent(ackText))
            items << AlarmRowStatus{ackText};
    } else if (!ackOffered) {
        items << AlarmRowStatus{QStringLiteral("unacknowledged")};
    }
    items << statuses;
    return items;
}

AlarmRowCompactItem::AlarmRowCompactItem(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void AlarmRowCompactItem::setTitle(const QString &v) { alarmRowAssign(this, m_texts.title, v, alarmRowEq); }
void AlarmRowCompactItem::setValueText(const QString &v) { alarmRowAssign(this, m_texts.valueText, v, alarmRowEq); }
void AlarmRowCompactItem::setLimitText(const QString &v) { alarmRowAssign(this, m_texts.limitText, v, alarmRowEq); }
void AlarmRowCompactItem::setAge(const QString &v) { alarmRowAssign(this, m_texts.age, v, alarmRowEq); }
void AlarmRowCompactItem::setBreachDirection(BreachDirection v)
{
    alarmRowAssign(this, m_texts.direction, v, alarmRowEq);
}
void AlarmRowCompactItem::setDetail(const QString &v) { alarmRowAssign(this, m_texts.detail, v, alarmRowEq); }
void AlarmRowCompactItem::setWarning(bool v) { alarmRowAssign(this, m_texts.warning, v, alarmRowEq); }
void AlarmRowCompactItem::setGlyph(bool v) { alarmRowAssign(this, m_glyph, v, alarmRowEq); }
void AlarmRowCompactItem::setAcknowledged(bool v) { alarmRowAssign(this, m_texts.acknowledged, v, alarmRowEq); }
void AlarmRowCompactItem::setAckText(const QString &v) { alarmRowAssign(this, m_texts.ackText, v, alarmRowEq); }
void AlarmRowCompactItem::setTrend(const QList<double> &v) { alarmRowAssign(this, m_trend, v, alarmRowSameList); }
void AlarmRowCompactItem::setLimitValue(double v) { alarmRowAssign(this, m_limitValue, v, alarmRowSameNumber); }
void AlarmRowCompactItem::setBreachIndex(int v) { alarmRowAssign(this, m_breachIndex, v, alarmRowEq); }
void AlarmRowCompactItem::setLayout(AlarmRowLayout v) { alarmRowAssign(this, m_layout, v, alarmRowEq); }
void AlarmRowCompactItem::setInfo(bool v) { alarmRowAssign(this, m_texts.info, v, alarmRowEq); }
void AlarmRowCompactItem::setStatuses(const QList<AlarmRowStatus> &v)
{
    alarmRowAssign(this, m_texts.statuses, v, alarmRowEq);
}
void AlarmRowCompactItem::setCanAcknowledge(bool v) { alarmRowAssign(this, m_canAcknowledge, v, alarmRowEq); }
void AlarmRowCompactItem::setCanOpen(bool v) { alarmRowAssign(this, m_canOpen, v, alarmRowEq); }
void AlarmRowCompactItem::setEdgeWidth(double v) { alarmRowAssign(this, m_edgeWidth, v, alarmRowEq); }
void AlarmRowCompactItem::setColors(const FernloColors &v) { alarmRowAssign(this, m_colors, v, alarmRowEq); }
void AlarmRowCompactItem::setType(const FernloTypography &v) { alarmRowAssign(this, m_type, v, alarmRowEq); }

QVariantList AlarmRowCompactItem::statusesVariant() const
{
    QVariantList list;
    for (const AlarmRowStatus &status : m_texts.statuses)
        list << QVariantMap{{QStringLiteral("label"), status.label}, {QStringLiteral("icon"), status.icon}};
    return list;
}

// An entry without a usable icon number gets -1, because toInt then reports failure; an entry that
// is no map still adds a status, with an empty label.
void AlarmRowCompactItem::setStatusesVariant(const QVariantList &v)
{
    QList<AlarmRowStatus> statuses;
    for (const QVariant &entry : v) {
        const QVariantMap map = entry.toMap();
        bool hasIcon = false;
        const int icon = map.value(QStringLiteral("icon")).toInt(&hasIcon);
        statuses << AlarmRowStatus{map.value(QStringLiteral("label")).toString(), hasIcon ? icon : -1};
    }
    setStatuses(statuses);
}

// info counts only in the ledger; a cascade row with info set is still coloured by warning.
// textColor and severity follow the same rule and must change with it.
QColor AlarmRowCompactItem::fillColor() const
{
    if (ledger() && m_texts.info)
        return m_colors.info;
    return m_texts.warning ? m_colors.warning : m_colors.critical;
}

QColor AlarmRowCompactItem::textColor() const
{
    if (ledger() && m_texts.info)
        return m_colors.textPrimary;
    return m_texts.warning ? m_colors.warningText : m_colors.criticalText;
}

QString AlarmRowCompactItem::pillWord() const
{
    if (!ledger())
        return {};
    if (m_texts.info)
        return QStringLiteral("INFO");
    return m_texts.warning ? QStringLiteral("WARNING") : QStringLiteral("CRITICAL");
}

SafetySeverity AlarmRowCompactItem::severity() const
{
    if (ledger() && m_texts.info)
        return SafetySeverity::info;
    return m_texts.warning ? SafetySeverity::warning : SafetySeverity::critical;
}

// An info row in the ledger stays filled even when acknowledged; other rows lose the fill on
// acknowledgement.
bool AlarmRowCompactItem::glyphFilled() const
{
    return (ledger() && m_texts.info) || !m_texts.acknowledged;
}

bool AlarmRowCompactItem::hasValue() const { return alarmTextPresent(m_texts.valueText); }

bool AlarmRowCompactItem::showsAckText() const
{
    return m_texts.acknowledged && alarmTextPresent(m_texts.ackText);
}

// A line needs two points, and the default NaN limit fails the finite test, so a trend without a
// limit shows no sparkline.
bool AlarmRowCompactItem::showSparkline() const
{
    return !ledger() && width() >= kSparklineFrom && m_trend.size() > 1 && std::isfinite(m_limitValue);
}

// With the default edge of 3, 27 is taken off the width, so the switch comes at 447: 447 - 3 - 24
// = 420.
bool AlarmRowCompactItem::trailingSideBySide() const
{
    return width() - m_edgeWidth - 6 * kRowUnit >= kSideBySideFrom;
}

QString AlarmRowCompactItem::ledgerHeadline() const
{
    QString text = m_texts.title.toHtmlEscaped();
    if (hasValue()) {
        const QFont value = m_type.bodyFigure.font();
        // All three texts go into one arg call, so a "%2" inside a value is not replaced in turn;
        // escaping keeps a "<" in outside text from opening a tag.
        text += QStringLiteral(" <font color=\"%1\" face=\"%2\">%3</font>")
                    .arg(textColor().name(), value.family().toHtmlEscaped(), m_texts.valueText.toHtmlEscaped());
    }
    return text;
}

QVariantList AlarmRowCompactItem::ledgerDetailsVariant() const
{
    QVariantList list;
    const AlarmRowTexts t = texts();
    const bool withDetail = !hasValue() && !t.detail.isEmpty();
    const QList<AlarmRowStatus> items = t.ledgerDetails();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Picks out the detail text, which can only be the first item, and gives it two lines;
        // limits, acknowledgements and statuses get one.
        const int lines = withDetail && i == 0 ? 2 : 1;
        list << QVariantMap{{QStringLiteral("label"), items[i].label},
                            {QStringLiteral("icon"), items[i].icon},
                            {QStringLiteral("lines"), lines},
                            {QStringLiteral("last"), i == items.size() - 1}};
    }
    return list;
}

QString AlarmRowCompactItem::semanticSentence() const
{
    const AlarmRowTexts t = texts();
    return ledger() ? t.ledgerSentence() : t.cascadeSentence();
}

// Works on a copy because ackOffered is not kept up to date in m_texts; it follows from the
// acknowledged state and canAcknowledge.
AlarmRowTexts AlarmRowCompactItem::texts() const
{
    AlarmRowTexts t = m_texts;
    t.ackOffered = ackOffered();
    return t;
}

void AlarmRowCompactItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The properties tied to layoutChanged depend on width and not on height or position, so
    // moving a row wakes no binding through this signal.
    if (newGeometry.width() != oldGeometry.width())
        Q_EMIT layoutChanged();
}

} // namespace korvo::ds
