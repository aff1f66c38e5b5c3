#include "features/alerts/ui/alerttimelinemodel.h"

#include "design_system/components/buttons/timerangecontrol.h"
#include "design_system/components/status/paintedtextpainter.h"


#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString rowKindWord(TimelineRowKind kind)
{
    switch (kind) {
    case TimelineRowKind::event:
        return u"event"_s;
    case TimelineRowKind::day:
        return u"day"_s;
    case TimelineRowKind::end:
        return u"end"_s;
    }
    return {};
}

// Spaces at the ends of a text as no-break spaces: phrases are laid out one
// after another, and a text item does not measure its trailing spaces.
QString keptSpaces(QString text)
{
    for (qsizetype i = 0; i < text.size() && text.at(i) == u' '; ++i)
        text[i] = QChar(0x00A0);
    for (qsizetype i = text.size() - 1; i >= 0 && text.at(i) == u' '; --i)
        text[i] = QChar(0x00A0);
    return text;
}

} // namespace

AlertTimelineModel::AlertTimelineModel(QObject *parent)
    : QObject(parent)
{
    rebuild();
}

void AlertTimelineModel::setEvents(const QVariant &events)
{
    if (events.metaType() == QMetaType::fromType<QList<AlertTimelineEvent>>()) {
        setEventList(events.value<QList<AlertTimelineEvent>>());
        return;
    }
    // Through a QML `var` the list arrives as a JavaScript array of its events.
    QList<AlertTimelineEvent> list;
    const QVariantList items = events.toList();
    for (const QVariant &item : items) {
        if (item.metaType() == QMetaType::fromType<AlertTimelineEvent>())
            list.append(item.value<AlertTimelineEvent>());
    }
    setEventList(list);
}

void AlertTimelineModel::setEventList(const QList<AlertTimelineEvent> &events)
{
    if (events == m_events)
        return;
    m_events = events;
    rebuild();
}

void AlertTimelineModel::setPresetKey(const QString &key)
{
    if (key == m_presetKey)
        return;
    m_presetKey = key;
    rebuild();
}

void AlertTimelineModel::setNow(const QDateTime &now)
{
    if (now == m_now)
        return;
    m_now = now;
    rebuild();
}

void AlertTimelineModel::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    Q_EMIT inputsChanged();
    Q_EMIT changed();
}

void AlertTimelineModel::setColors(const ds::FernloColors &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    rebuild();
}

void AlertTimelineModel::setClockFont(const QFont &font)
{
    if (font == m_clockFont)
        return;
    m_clockFont = font;
    Q_EMIT inputsChanged();
    Q_EMIT changed();
}

void AlertTimelineModel::setUnit(double unit)
{
    if (unit == m_unit)
        return;
    m_unit = unit;
    rebuild();
}

QVariantList AlertTimelineModel::presets() const
{
    QVariantList list;
    for (const AlertHistoryPreset &p : historyPresets())
        list.append(QVariant::fromValue(ds::TimeRangePreset{p.key, p.label, p.shortLabel, p.durationS * 1000}));
    return list;
}

QString AlertTimelineModel::countText() const
{
    if (m_events.isEmpty())
        return {};
    return TimelineTexts::eventCount(m_events.size());
}

QString AlertTimelineModel::emptyParagraph() const
{
    if (!m_body.empty)
        return {};
    auto run = [](const QString &text, const QColor &color) {
        return u"<font color=\""_s + color.name(QColor::HexRgb) + u"\">"_s + text.toHtmlEscaped() + u"</font>"_s;
    };
    return run(m_body.emptyLead, m_colors.textPrimary) + run(m_body.emptyText, m_colors.textSecondary);
}

double AlertTimelineModel::timeColumnWidth() const
{
    ds::PaintedTextPainter painter(TimelineTexts::widestClock(), m_clockFont, std::nullopt);
    painter.layout();
    return std::ceil(painter.width()) + m_unit;
}

QColor AlertTimelineModel::colorOf(TimelineTone tone) const
{
    switch (tone) {
    case TimelineTone::primaryText:
        return m_colors.textPrimary;
    case TimelineTone::secondaryText:
        return m_colors.textSecondary;
    case TimelineTone::mutedText:
        return m_colors.textMuted;
    case TimelineTone::criticalText:
        return m_colors.criticalText;
    case TimelineTone::warningText:
        return m_colors.warningText;
    case TimelineTone::info:
        return m_colors.info;
    case TimelineTone::criticalFill:
        return m_colors.critical;
    case TimelineTone::warningFill:
        return m_colors.warning;
    case TimelineTone::neutral:
        return m_colors.neutral;
    }
    return m_colors.textSecondary;
}

QVariantMap AlertTimelineModel::rowMap(const TimelineRow &row) const
{
    QVariantMap m;
    m.insert(u"kind"_s, rowKindWord(row.kind));
    m.insert(u"first"_s, row.first);
    m.insert(u"last"_s, row.last);
    m.insert(u"timeText"_s, row.timeText);
    m.insert(u"minHeight"_s, row.minHeightU * m_unit);
    m.insert(u"centre"_s, row.centreU * m_unit);
    m.insert(u"hasDot"_s, row.marker.has_value());
    if (row.marker) {
        m.insert(u"dotRing"_s, row.marker->ring);
        m.insert(u"dotColor"_s, colorOf(row.marker->tone));
        m.insert(u"dotFill"_s, m_colors.surface);
        m.insert(u"dotDiameter"_s, row.marker->diameterU * m_unit);
    } else {
        m.insert(u"dotRing"_s, false);
        m.insert(u"dotColor"_s, QColor(Qt::transparent));
        m.insert(u"dotFill"_s, QColor(Qt::transparent));
        m.insert(u"dotDiameter"_s, 0.0);
    }
    m.insert(u"kindLabel"_s, row.kindLabel);
    // The label and the two spaces before the title.
    m.insert(u"kindLead"_s, row.kindLabel.isEmpty() ? QString() : keptSpaces(row.kindLabel + u"  "_s));
    m.insert(u"labelColor"_s, colorOf(row.labelTone));
    m.insert(u"title"_s, row.title);
    m.insert(u"titleColor"_s, colorOf(row.titleMuted ? TimelineTone::secondaryText : TimelineTone::primaryText));
    QVariantList phrases;
    for (const TimelinePhrase &phrase : row.detail) {
        phrases.append(QVariantMap{
            {u"text"_s, keptSpaces(phrase.text)},
            {u"color"_s, colorOf(phrase.emphasised ? TimelineTone::primaryText : TimelineTone::secondaryText)},
        });
    }
    m.insert(u"phrases"_s, phrases);
    m.insert(u"person"_s, row.person.value_or(QString()));
    m.insert(u"text"_s, row.text);
    m.insert(u"accessibleLabel"_s, row.accessibleLabel);
    return m;
}

void AlertTimelineModel::rebuild()
{
    TimelineBody body = timelineBody(m_events, timelinePreset(m_presetKey), m_now);
    QVariantList rows;
    for (const TimelineRow &row : std::as_const(body.rows))
        rows.append(rowMap(row));
    Q_EMIT inputsChanged();
    // A clock that ticks on rarely changes what shows: the rows (and their
    // items) stay unless they differ.
    const bool same = rows == m_rows && body.empty == m_body.empty && body.emptyText == m_body.emptyText;
    m_body = std::move(body);
    m_rows = std::move(rows);
    if (!same)
        Q_EMIT changed();
}

} // namespace korvo
