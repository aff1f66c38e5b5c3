#pragma once
// What StateTimelinePanel.qml shows: the lanes of its panel input, rebuilt
// only when the input announces new frames, the theme's colours change or
// the panel moves in or out of an instrument presentation scope (which
// recolours the lanes with the instrument palette).

#include "rendering/panels/panelmodelbase.h"
#include "rendering/panels/statetimeline/statetimelinelanes.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class StateTimelineModel : public korvo::PanelModelBase {
    Q_OBJECT
    QML_ELEMENT
    // The timeline's name for the scope: inside one it takes the instrument palette.
    Q_PROPERTY(bool instrumentPalette READ inScope WRITE setInScope NOTIFY inScopeChanged)
    Q_PROPERTY(bool hasLanes READ hasLanes NOTIFY lanesChanged)
    Q_PROPERTY(int laneCount READ laneCount NOTIFY lanesChanged)
    Q_PROPERTY(QString noDataText READ noDataText NOTIFY lanesChanged)
    Q_PROPERTY(bool showValue READ showValue NOTIFY lanesChanged)
    Q_PROPERTY(double rowHeight READ rowHeight NOTIFY lanesChanged)
    Q_PROPERTY(double windowStartMs READ windowStartMs NOTIFY lanesChanged)
    Q_PROPERTY(double windowEndMs READ windowEndMs NOTIFY lanesChanged)
public:
    explicit StateTimelineModel(QObject *parent = nullptr);

    [[nodiscard]] bool instrumentPalette() const { return inScope(); }
    void setInstrumentPalette(bool on) { setInScope(on); }

    // Never null; an empty list without lanes. A new list object after each rebuild.
    [[nodiscard]] StateTimelineLanes lanes() const { return m_lanes; }
    [[nodiscard]] bool hasLanes() const { return !m_lanes->isEmpty(); }
    [[nodiscard]] int laneCount() const { return static_cast<int>(m_lanes->size()); }
    [[nodiscard]] QString noDataText() const { return m_noDataText; }
    [[nodiscard]] bool showValue() const { return m_options.showsValue(); }
    [[nodiscard]] double rowHeight() const { return m_options.rowHeight; }
    [[nodiscard]] double windowStartMs() const { return m_windowStart; }
    [[nodiscard]] double windowEndMs() const { return m_windowEnd; }
    // How many times the lanes were built (for tests of the memo).
    [[nodiscard]] int buildCount() const { return m_builds; }

Q_SIGNALS:
    void lanesChanged();

private:
    void rebuild() override;

    StateTimelineLanes m_lanes;
    QString m_noDataText;
    StateTimelineOptions m_options;
    double m_windowStart;
    double m_windowEnd;
    int m_builds = 0;
};

} // namespace korvo
