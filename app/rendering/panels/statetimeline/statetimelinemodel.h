#pragma once
// What StateTimelinePanel.qml shows: the lanes of its panel input, rebuilt
// only when the input announces new frames, the theme's colours change or
// the panel moves in or out of an instrument presentation scope (which
// recolours the lanes with the instrument palette).

#include "design_system/tokens/fernlocolors.h"
#include "rendering/panels/panelinput.h"
#include "rendering/panels/statetimeline/statetimelinelanes.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class StateTimelineModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(korvo::PanelInput *input READ input WRITE setInput NOTIFY inputChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY colorsChanged)
    Q_PROPERTY(bool instrumentPalette READ instrumentPalette WRITE setInstrumentPalette NOTIFY
                   instrumentPaletteChanged)
    Q_PROPERTY(bool hasLanes READ hasLanes NOTIFY lanesChanged)
    Q_PROPERTY(int laneCount READ laneCount NOTIFY lanesChanged)
    Q_PROPERTY(QString noDataText READ noDataText NOTIFY lanesChanged)
    Q_PROPERTY(bool hasLinks READ hasLinks NOTIFY lanesChanged)
    Q_PROPERTY(bool showValue READ showValue NOTIFY lanesChanged)
    Q_PROPERTY(double rowHeight READ rowHeight NOTIFY lanesChanged)
    Q_PROPERTY(double windowStartMs READ windowStartMs NOTIFY lanesChanged)
    Q_PROPERTY(double windowEndMs READ windowEndMs NOTIFY lanesChanged)
public:
    explicit StateTimelineModel(QObject *parent = nullptr);

    [[nodiscard]] PanelInput *input() const { return m_input; }
    void setInput(PanelInput *input);
    [[nodiscard]] ds::FernloColors colors() const { return m_colors; }
    void setColors(const ds::FernloColors &colors);
    [[nodiscard]] bool instrumentPalette() const { return m_instrumentPalette; }
    void setInstrumentPalette(bool on);

    // Never null; an empty list without lanes. A new list object after each rebuild.
    [[nodiscard]] StateTimelineLanes lanes() const { return m_lanes; }
    [[nodiscard]] bool hasLanes() const { return !m_lanes->isEmpty(); }
    [[nodiscard]] int laneCount() const { return static_cast<int>(m_lanes->size()); }
    [[nodiscard]] QString noDataText() const { return m_noDataText; }
    [[nodiscard]] bool hasLinks() const { return m_hasLinks; }
    [[nodiscard]] bool showValue() const { return m_options.showsValue(); }
    [[nodiscard]] double rowHeight() const { return m_options.rowHeight; }
    [[nodiscard]] double windowStartMs() const { return m_windowStart; }
    [[nodiscard]] double windowEndMs() const { return m_windowEnd; }
    // How many times the lanes were built (for tests of the memo).
    [[nodiscard]] int buildCount() const { return m_builds; }

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

Q_SIGNALS:
    void inputChanged();
    void colorsChanged();
    void instrumentPaletteChanged();
    void lanesChanged();

private:
    void rebuild();

    QPointer<PanelInput> m_input;
    QMetaObject::Connection m_inputConnection;
    ds::FernloColors m_colors = ds::FernloColors::dark();
    bool m_instrumentPalette = false;
    bool m_complete = true; // false only while QML sets the first values
    StateTimelineLanes m_lanes;
    QString m_noDataText;
    bool m_hasLinks = false;
    StateTimelineOptions m_options;
    double m_windowStart;
    double m_windowEnd;
    int m_builds = 0;
};

} // namespace korvo
