#pragma once
// The timeline card for QML: from the events the list screen hands it, the
// chosen preset, now and the form factor, the header's texts, the history
// presets for the range control, the body's geometry and its rows (texts,
// colours from the theme, markers, spoken labels). Computes only.

#include "data/alerts/alerthistory.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/components/buttons/timerangecontrol.h"
#include "features/alerts/state/timelinerows.h"
#include "features/alerts/ui/alertvalues.h"
#include "features/alerts/ui/timelinerowitem.h"

#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class AlertTimelineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // As buildAlertTimeline returns them.
    Q_PROPERTY(korvo::TimelineEventListValue events READ events WRITE setEvents NOTIFY inputsChanged)
    Q_PROPERTY(QString presetKey READ presetKey WRITE setPresetKey NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY inputsChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY inputsChanged)
    // The 13 px style's font, by which the time column is measured.
    Q_PROPERTY(QFont clockFont READ clockFont WRITE setClockFont NOTIFY inputsChanged)
    // The base spacing unit.
    Q_PROPERTY(double unit READ unit WRITE setUnit NOTIFY inputsChanged)

    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString historyText READ historyText CONSTANT)
    Q_PROPERTY(QString rangeNote READ rangeNote CONSTANT)
    Q_PROPERTY(QString unavailableText READ unavailableText CONSTANT)
    // The six history presets.
    Q_PROPERTY(QList<korvo::ds::TimeRangePreset> presets READ presets CONSTANT)
    Q_PROPERTY(int eventCount READ eventCount NOTIFY changed)
    // "1 event", "{n} events"; empty without events.
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyLead READ emptyLead NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // The empty paragraph as styled text: the lead in the primary text
    // colour, the rest in the secondary one (our own texts only).
    Q_PROPERTY(QString emptyParagraph READ emptyParagraph NOTIFY changed)
    Q_PROPERTY(double timeColumnWidth READ timeColumnWidth NOTIFY changed)
    Q_PROPERTY(double gapWidth READ gapWidth NOTIFY changed)
    Q_PROPERTY(double axisWidth READ axisWidth NOTIFY changed)
    Q_PROPERTY(QList<korvo::TimelineRowItem> rows READ rows NOTIFY changed)

public:
    explicit AlertTimelineModel(QObject *parent = nullptr);

    [[nodiscard]] TimelineEventListValue events() const { return {m_events}; }
    void setEvents(const TimelineEventListValue &events) { setEventList(events.items); }
    void setEventList(const QList<AlertTimelineEvent> &events);
    [[nodiscard]] QString presetKey() const { return m_presetKey; }
    void setPresetKey(const QString &key);
    [[nodiscard]] QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);
    [[nodiscard]] bool compact() const { return m_compact; }
    void setCompact(bool compact);
    [[nodiscard]] ds::FernloColors colors() const { return m_colors; }
    void setColors(const ds::FernloColors &colors);
    [[nodiscard]] QFont clockFont() const { return m_clockFont; }
    void setClockFont(const QFont &font);
    [[nodiscard]] double unit() const { return m_unit; }
    void setUnit(double unit);

    [[nodiscard]] QString heading() const { return TimelineTexts::heading(); }
    [[nodiscard]] QString historyText() const { return TimelineTexts::history(); }
    [[nodiscard]] QString rangeNote() const { return TimelineTexts::rangeNote(); }
    [[nodiscard]] QString unavailableText() const { return TimelineTexts::historyUnavailable(); }
    [[nodiscard]] QList<ds::TimeRangePreset> presets() const;
    [[nodiscard]] int eventCount() const { return int(m_events.size()); }
    [[nodiscard]] QString countText() const;
    [[nodiscard]] bool empty() const { return m_body.empty; }
    [[nodiscard]] QString emptyLead() const { return m_body.emptyLead; }
    [[nodiscard]] QString emptyText() const { return m_body.emptyText; }
    [[nodiscard]] QString emptyParagraph() const;
    [[nodiscard]] double timeColumnWidth() const;
    [[nodiscard]] double gapWidth() const { return m_unit * (m_compact ? 1.5 : 2); }
    [[nodiscard]] double axisWidth() const { return m_unit * 6; }
    [[nodiscard]] QList<TimelineRowItem> rows() const { return m_rows; }
    [[nodiscard]] const TimelineBody &body() const { return m_body; }

    // The colour of a role in the current theme.
    [[nodiscard]] QColor colorOf(TimelineTone tone) const;

Q_SIGNALS:
    void inputsChanged();
    void changed();

private:
    void rebuild();
    [[nodiscard]] TimelineRowItem rowItem(const TimelineRow &row) const;

    QList<AlertTimelineEvent> m_events;
    QString m_presetKey = QStringLiteral("24h");
    QDateTime m_now = QDateTime::currentDateTimeUtc();
    bool m_compact = false;
    ds::FernloColors m_colors = ds::FernloColors::light();
    QFont m_clockFont;
    double m_unit = 4;
    TimelineBody m_body;
    QList<TimelineRowItem> m_rows;
};

} // namespace korvo
