/*
 * Collects the hero's inputs from QML or C++ and works out all that is shown from them. A setter
 * returns early if nothing changed; otherwise it stores the value, emits inputsChanged and calls
 * update, which recomputes at once and ends with changed. A slot on inputsChanged therefore still
 * sees the previous results. update gets the verdict and the tiles, uses measured text widths to
 * choose between one row and grids, and turns each tile into an item with its colours and width.
 * Widths are cached by text until the application font changes or the cache is full.
 */
#include "features/alerts/ui/alarmstateheromodel.h"

#include "features/alerts/ui/alertvalues.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QJSValue>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcHero, "korvo.alerts.hero")

double measureOneLine(const QString &text, const QFont &font) { return QFontMetricsF(font).horizontalAdvance(text); }

// A JS array reaches a var property as a QJSValue; a C++ list as itself.
QVariant plainVariant(const QVariant &v)
{
    // toVariant turns a JS array into a QVariantList, so callers can use toList on either form. An
    // undefined value becomes an invalid variant, which reads as an empty list.
    return v.metaType() == QMetaType::fromType<QJSValue>() ? v.value<QJSValue>().toVariant() : v;
}

// Many counts come and go over a day; the labels stay.
constexpr qsizetype kMostKeptWidths = 64;

} // namespace

AlarmStateHeroModel::AlarmStateHeroModel(QObject *parent)
    : AlarmStateHeroModel(measureOneLine, parent)
{
}

// Ends with an update, so the results are filled before any input is set. Without a
// QGuiApplication the font connection is simply not made.
AlarmStateHeroModel::AlarmStateHeroModel(ds::OneLineWidthCache::Measure measure, QObject *parent)
    : QObject(parent)
    , m_measure(std::move(measure))
{
    // Qt 6.4 marks fontChanged deprecated but still emits it on every change
    // of the application font.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::fontChanged, this, [this] {
            // Must come before the update, which would otherwise lay out with widths of the old
            // font.
            forgetWidths();
            update();
        });
    QT_WARNING_POP
    update();
}

QVariant AlarmStateHeroModel::alerts() const { return QVariant::fromValue(m_alerts); }

void AlarmStateHeroModel::setAlerts(const QVariant &alerts)
{
    // The two whole-list types are matched exactly and taken as they are; only other values are
    // unpacked item by item below.
    if (alerts.metaType() == QMetaType::fromType<AlertListValue>()) {
        setAlertList(alerts.value<AlertListValue>().items);
        return;
    }
    if (alerts.metaType() == QMetaType::fromType<QList<Alert>>()) {
        setAlertList(alerts.value<QList<Alert>>());
        return;
    }
    // A list of single alerts counts too; anything else is a wiring fault,
    // which must not read as "All clear" unnoticed.
    QList<Alert> list;
    const QVariant plain = plainVariant(alerts);
    // Only warns and goes on: a number, for instance, is logged and then clears the alerts, as
    // toList gives an empty list. An invalid variant clears them without a warning.
    if (plain.isValid() && !plain.canConvert<QVariantList>())
        qCWarning(lcHero, "alerts must be a list of alerts, not %s", plain.typeName());
    for (const QVariant &v : plain.toList()) {
        if (v.metaType() == QMetaType::fromType<Alert>())
            list.append(v.value<Alert>());
        else
            qCWarning(lcHero, "skipped a %s in the alerts", v.typeName());
    }
    setAlertList(list);
}

void AlarmStateHeroModel::setAlertList(const QList<Alert> &alerts)
{
    // Setting an equal list again emits nothing and recomputes nothing.
    if (sameAlerts(alerts, m_alerts))
        return;
    m_alerts = alerts;
    Q_EMIT inputsChanged();
    update();
}

// The shared body of the plain setters. The member may be a field inside m_counts, and each change
// costs a full update, so setting three counts recomputes three times.
#define KORVO_HERO_SETTER(name, member, type)                                                                          \
    void AlarmStateHeroModel::name(type value)                                                                         \
    {                                                                                                                  \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = value;                                                                                                \
        Q_EMIT inputsChanged();                                                                                        \
        update();                                                                                                      \
    }
// The counts are taken as given and are not checked against the alert list.
KORVO_HERO_SETTER(setCriticalCount, m_counts.critical, int)
KORVO_HERO_SETTER(setWarningCount, m_counts.warning, int)
KORVO_HERO_SETTER(setInfoCount, m_counts.info, int)
KORVO_HERO_SETTER(setUnacknowledgedCount, m_counts.unacknowledged, int)
KORVO_HERO_SETTER(setUnwatchedCount, m_counts.unwatched, int)
KORVO_HERO_SETTER(setNow, m_now, const QDateTime &)
KORVO_HERO_SETTER(setCompact, m_compact, bool)
KORVO_HERO_SETTER(setWidth, m_width, double)
KORVO_HERO_SETTER(setTypography, m_type, const ds::FernloTypography &)
KORVO_HERO_SETTER(setColors, m_colors, const ds::FernloColors &)
KORVO_HERO_SETTER(setUnit, m_unit, double)
#undef KORVO_HERO_SETTER

QVariant AlarmStateHeroModel::lastResolvedAt() const
{
    return m_lastResolvedAt ? QVariant(*m_lastResolvedAt) : QVariant();
}

void AlarmStateHeroModel::setLastResolvedAt(const QVariant &at)
{
    std::optional<QDateTime> next;
    // Anything but a valid QDateTime, including null and undefined, clears the time.
    if (at.metaType() == QMetaType::fromType<QDateTime>() && at.toDateTime().isValid())
        next = at.toDateTime();
    if (next == m_lastResolvedAt)
        return;
    m_lastResolvedAt = next;
    Q_EMIT inputsChanged();
    update();
}

QVariant AlarmStateHeroModel::severityFilter() const
{
    QVariantList out;
    // Walks the severities in a fixed order, because a QSet has none and the list would otherwise
    // vary between reads.
    for (AlertSeverity s : {AlertSeverity::critical, AlertSeverity::warning, AlertSeverity::info}) {
        if (m_filter.contains(s))
            out.append(int(s));
    }
    return out;
}

void AlarmStateHeroModel::setSeverityFilter(const QVariant &filter)
{
    QSet<AlertSeverity> next;
    for (const QVariant &v : plainVariant(filter).toList()) {
        bool ok = false;
        const int s = v.toInt(&ok);
        // The range check comes before the cast and relies on the enumerators running without gaps
        // from critical to info. A list of 0, 2, 7 and "x" leaves critical and info; the rest is
        // dropped silently.
        if (ok && s >= int(AlertSeverity::critical) && s <= int(AlertSeverity::info))
            next.insert(AlertSeverity(s));
    }
    setSeverities(next);
}

void AlarmStateHeroModel::setSeverities(const QSet<AlertSeverity> &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    Q_EMIT inputsChanged();
    update();
}

QVariant AlarmStateHeroModel::shownAlertIds() const
{
    QStringList ids(m_shownIds.cbegin(), m_shownIds.cend());
    // Sorted because the order within a QSet is unspecified.
    ids.sort();
    return ids;
}

void AlarmStateHeroModel::setShownAlertIds(const QVariant &ids)
{
    // Collected into a set, so a changed order or a duplicate id does not count as a change.
    QSet<QString> next;
    for (const QVariant &v : plainVariant(ids).toList())
        next.insert(v.toString());
    setShownIds(next);
}

void AlarmStateHeroModel::setShownIds(const QSet<QString> &ids)
{
    if (ids == m_shownIds)
        return;
    m_shownIds = ids;
    Q_EMIT inputsChanged();
    update();
}

// Only empties the cache. The layout stays as it is until the next update, so the caller has to
// run one.
void AlarmStateHeroModel::forgetWidths() { m_widths.clear(); }

// Keeps one width cache per text. The key leaves out the style, so the font is passed to the entry
// on each call.
double AlarmStateHeroModel::measure(const QString &text, TallyTextStyle style)
{
    const QFont font = style == TallyTextStyle::caption ? m_type.caption.font() : m_type.figure.font();
    auto it = m_widths.find(text);
    if (it == m_widths.end()) {
        // At 64 texts the whole hash is dropped, at the cost of measuring the labels once more.
        // Clearing invalidates the iterator, which the insert below replaces.
        if (m_widths.size() >= kMostKeptWidths)
            m_widths.clear();
        it = m_widths.insert(text, ds::OneLineWidthCache(m_measure));
    }
    return it->width(text, font);
}

QColor AlarmStateHeroModel::toneColor(TallyTone tone) const
{
    switch (tone) {
    case TallyTone::critical:
        return m_colors.criticalText;
    case TallyTone::warning:
        return m_colors.warningText;
    case TallyTone::info:
        return m_colors.info;
    case TallyTone::primary:
        return m_colors.textPrimary;
    case TallyTone::secondary:
        return m_colors.textSecondary;
    case TallyTone::accent:
        return m_colors.accent;
    // Shares the return below with any value outside the enumerators.
    case TallyTone::muted:
        break;
    }
    return m_colors.textMuted;
}

TallyTileItem AlarmStateHeroModel::tileItem(const TallyTile &tile)
{
    // Rounded up to whole pixels, 41.2 to 42, so that the room is never a fraction narrower than
    // the text.
    const auto caption = [this](const QString &t) { return std::ceil(measure(t, TallyTextStyle::caption)); };
    const auto figure = [this](const QString &t) { return std::ceil(measure(t, TallyTextStyle::figure)); };
    const QString countText = QString::number(tile.count);
    double inlineWidth = 0;
    switch (tile.kind) {
    case TallyTileKind::filter:
        // At least 26 units wide. With a unit of 4, a caption of 70 needs 98 and gets the minimum
        // of 104, while one of 90 gets 118.
        inlineWidth = std::max(26 * m_unit, caption(tile.label) + 6 * m_unit + 4);
        break;
    case TallyTileKind::unacknowledged:
        inlineWidth = std::max(caption(tile.label), figure(countText));
        break;
    case TallyTileKind::unwatched:
        // The figure needs 6.5 units more beside it. With a unit of 4, a figure of 20 takes 46 and
        // outweighs a caption of 40.
        inlineWidth = std::max(caption(tile.label), figure(countText) + 4.5 * m_unit + 2 * m_unit);
        break;
    }
    TallyTileItem item;
    item.key = tile.key;
    item.kind = tile.kind;
    item.severity = int(tile.severity);
    item.label = tile.label;
    item.count = tile.count;
    item.countText = countText;
    item.selected = tile.selected;
    item.tappable = tile.tappable;
    // Colours are resolved to values here, so a new palette reaches the items only through another
    // update, which setColors triggers.
    item.valueColor = toneColor(tile.valueTone);
    item.labelColor = toneColor(tile.labelTone);
    item.inset = tile.insetUnits;
    item.spoken = tile.spokenName;
    item.inlineWidth = inlineWidth;
    return item;
}

QString AlarmStateHeroModel::paragraph() const
{
    // The form with alpha, #AARRGGBB, keeps a translucent text colour as it is.
    const QString primary = m_colors.textPrimary.name(QColor::HexArgb);
    const QString secondary = m_colors.textSecondary.name(QColor::HexArgb);
    QString out;
    // The texts are escaped so that a "<" is not read as markup. Passing both values to a single
    // arg call keeps a "%1" inside a phrase from being replaced.
    for (const AlarmVerdictPhrase &p : m_verdict.phrases)
        out += u"<font color=\"%1\">%2</font>"_s.arg(p.emphasis ? primary : secondary, p.text.toHtmlEscaped());
    return out;
}

QList<TallyRowItem> AlarmStateHeroModel::filterRows() const
{
    QList<TallyRowItem> rows;
    for (const QList<TallyTileItem> &row : tallyGrid(m_filterItems, m_filterColumns))
        rows.append(TallyRowItem{row});
    return rows;
}

QList<TallyRowItem> AlarmStateHeroModel::statRows() const
{
    QList<TallyRowItem> rows;
    for (const QList<TallyTileItem> &row : tallyGrid(m_statItems, m_statColumns))
        rows.append(TallyRowItem{row});
    return rows;
}

// The order matters: the inline width decides the form, the form decides the columns, and the
// items come last from the finished tiles.
void AlarmStateHeroModel::update()
{
    // The local name hides the member function, hence the explicit this in the body.
    const TallyMeasure measure = [this](const QString &text, TallyTextStyle style) {
        return this->measure(text, style);
    };
    m_verdict = alarmVerdict(m_alerts, m_counts.unwatched, m_lastResolvedAt, m_now, m_shownIds);
    // Whether the filters are enabled depends on the alert list and not on the counts.
    m_filterTiles = tallyFilterTiles(m_counts, m_filter, filtersEnabled());
    m_statTiles = tallyStatTiles(m_counts);
    m_inlineWidth = tallyInlineWidth(measure, m_counts.unacknowledged, m_counts.unwatched, m_unit);
    m_inline = heroTallyInline(m_width, m_inlineWidth, m_compact, m_unit);
    if (m_inline) {
        // In one row the column counts are fixed, and the widths needed for the grids are not
        // measured.
        m_filterColumns = 3;
        m_statColumns = 2;
    } else {
        m_filterColumns = tallyFilterColumns(m_width, tallyNeedFilter(measure, m_unit), m_unit);
        m_statColumns = tallyStatColumns(
            m_width, tallyNeedStat(measure, m_counts.unacknowledged, m_counts.unwatched, m_unit), m_unit);
    }
    // Cleared first, or each update would add its tiles to the earlier ones.
    m_filterItems.clear();
    for (const TallyTile &t : std::as_const(m_filterTiles))
        m_filterItems.append(tileItem(t));
    m_statItems.clear();
    for (const TallyTile &t : std::as_const(m_statTiles))
        m_statItems.append(tileItem(t));
    // Emitted once, after all results are set, so that bindings never read a mix of old and new.
    // It is sent even if the results came out the same.
    Q_EMIT changed();
}

} // namespace korvo
