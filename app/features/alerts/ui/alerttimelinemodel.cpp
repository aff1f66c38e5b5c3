/*
 * Turns alert events, a preset key, the current time, theme colours and a spacing unit into rows
 * that QML can draw without further work. The setters for those inputs store the value and run
 * rebuild(), which has the body worked out from the events and maps each of its rows through
 * rowItem(). The compact flag and the clock font touch only widths that getters compute on demand,
 * so their setters just emit the signals. An unchanged value ends a setter early, before any
 * signal or recalculation.
 */
#include "features/alerts/ui/alerttimelinemodel.h"

#include "design_system/components/buttons/timerangecontrol.h"
#include "design_system/components/status/paintedtextpainter.h"


#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Spaces at the ends of a text as no-break spaces: phrases are laid out one
// after another, and a text item does not measure its trailing spaces.
QString keptSpaces(QString text)
{
    // Only the runs at the two ends change, so inner spaces can still break a line: " at 5 " keeps
    // the space before the 5 as it is.
    for (qsizetype i = 0; i < text.size() && text.at(i) == u' '; ++i)
        text[i] = QChar(0x00A0);
    // For a text of nothing but spaces the first loop has already replaced them all, and this one
    // stops at once.
    for (qsizetype i = text.size() - 1; i >= 0 && text.at(i) == u' '; --i)
        text[i] = QChar(0x00A0);
    return text;
}

} // namespace

AlertTimelineModel::AlertTimelineModel(QObject *parent)
    : QObject(parent)
{
    // Fills the body and rows from the default inputs, so the getters agree with each other before
    // QML has set anything.
    rebuild();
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
    // The flag enters neither the body nor the rows. Only gapWidth() reads it: with a unit of 4
    // the gap is 6 when compact and 8 otherwise.
    Q_EMIT inputsChanged();
    Q_EMIT changed();
}

void AlertTimelineModel::setColors(const ds::FernloColors &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    // Row items hold resolved colours, not tones, so a new theme means mapping the rows again.
    rebuild();
}

void AlertTimelineModel::setClockFont(const QFont &font)
{
    if (font == m_clockFont)
        return;
    m_clockFont = font;
    // The rows hold no font. This one is read only by timeColumnWidth(), which measures afresh on
    // each call.
    Q_EMIT inputsChanged();
    Q_EMIT changed();
}

void AlertTimelineModel::setUnit(double unit)
{
    if (unit == m_unit)
        return;
    m_unit = unit;
    // Row heights, dot centres and dot diameters are stored already multiplied by the unit.
    rebuild();
}

QList<ds::TimeRangePreset> AlertTimelineModel::presets() const
{
    QList<ds::TimeRangePreset> list;
    // The factor turns seconds into milliseconds: 3600 becomes 3600000.
    for (const AlertHistoryPreset &p : historyPresets())
        list.append(ds::TimeRangePreset{p.key, p.label, p.shortLabel, p.durationS * 1000});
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
    // Escaping keeps characters such as < and & in the text from being read as markup. HexRgb
    // writes the colour as #rrggbb, which leaves out its alpha.
    auto run = [](const QString &text, const QColor &color) {
        return u"<font color=\""_s + color.name(QColor::HexRgb) + u"\">"_s + text.toHtmlEscaped() + u"</font>"_s;
    };
    return run(m_body.emptyLead, m_colors.textPrimary) + run(m_body.emptyText, m_colors.textSecondary);
}

double AlertTimelineModel::timeColumnWidth() const
{
    // Measures the widest clock text rather than the rows' own times, so the column keeps its
    // width whatever rows are showing. The width is rounded up and one unit is added: 33.2 with a
    // unit of 4 gives 34 + 4 = 38.
    ds::PaintedTextPainter painter(TimelineTexts::widestClock(), m_clockFont, std::nullopt);
    painter.layout();
    return std::ceil(painter.width()) + m_unit;
}

QColor AlertTimelineModel::colorOf(TimelineTone tone) const
{
    // There is no default label, so compilers can warn when a new tone is not handled here. The
    // return after the switch covers values outside the enum.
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

// Resolves one row for the current theme and unit: tones become colours and measures in units
// become lengths. Since the result depends on m_colors and m_unit, existing items go stale when
// either changes.
TimelineRowItem AlertTimelineModel::rowItem(const TimelineRow &row) const
{
    TimelineRowItem item;
    item.kind = row.kind;
    item.first = row.first;
    item.last = row.last;
    item.timeText = row.timeText;
    item.minHeight = row.minHeightU * m_unit;
    item.centre = row.centreU * m_unit;
    item.hasDot = row.marker.has_value();
    if (row.marker) {
        item.dotRing = row.marker->ring;
        item.dotColor = colorOf(row.marker->tone);
        item.dotFill = m_colors.surface;
        item.dotDiameter = row.marker->diameterU * m_unit;
    } else {
        // Dotless rows all get the same neutral values, so these fields cannot make two of them
        // differ when rebuild() compares rows.
        item.dotRing = false;
        item.dotColor = QColor(Qt::transparent);
        item.dotFill = QColor(Qt::transparent);
        item.dotDiameter = 0.0;
    }
    item.kindLabel = row.kindLabel;
    // The two added spaces set the label apart from what follows and are made no-break to count in
    // the layout. An empty label gets no lead, which avoids a stray gap.
    item.kindLead = row.kindLabel.isEmpty() ? QString() : keptSpaces(row.kindLabel + u"  "_s);
    item.labelColor = colorOf(row.labelTone);
    item.title = row.title;
    item.titleColor = colorOf(row.titleMuted ? TimelineTone::secondaryText : TimelineTone::primaryText);
    for (const TimelinePhrase &phrase : row.detail) {
        item.phrases.append(TimelinePhraseItem{
            keptSpaces(phrase.text),
            colorOf(phrase.emphasised ? TimelineTone::primaryText : TimelineTone::secondaryText),
        });
    }
    item.person = row.person.value_or(QString());
    item.text = row.text;
    item.accessibleLabel = row.accessibleLabel;
    return item;
}

void AlertTimelineModel::rebuild()
{
    TimelineBody body = timelineBody(m_events, timelinePreset(m_presetKey), m_now);
    QList<TimelineRowItem> rows;
    for (const TimelineRow &row : std::as_const(body.rows))
        rows.append(rowItem(row));
    // Goes out on each rebuild, as an input has changed even if the rows have not. At this point
    // m_body and m_rows still hold the former result.
    Q_EMIT inputsChanged();
    // A clock that ticks on rarely changes what shows: the rows (and their
    // items) stay unless they differ.
    const bool same = rows == m_rows && body.empty == m_body.empty && body.emptyText == m_body.emptyText;
    // The comparison above has to come before these moves, which empty the locals and overwrite
    // the old state. changed() follows them, so its listeners read the new values.
    m_body = std::move(body);
    m_rows = std::move(rows);
    if (!same)
        Q_EMIT changed();
}

} // namespace korvo
