#pragma once
// The summary strip's body: it fits the page summary's line to its width
// (in C++, on every width change), and hands QML the spans to draw with
// their places, the spoken label and the worst reading's panel.
// SummaryStripBody.qml draws it as a flat text button.

#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlotypography.h"
#include "features/dashboard_viewer/state/summarystrip.h"

#include <QFont>
#include <QQuickItem>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// A page summary handed through QML.
class DashboardSummaryValue {
    Q_GADGET
    QML_VALUE_TYPE(dashboardSummary)
    Q_PROPERTY(bool hasWorst READ hasWorst CONSTANT)
    Q_PROPERTY(int worstPanelId READ worstPanelId CONSTANT)
public:
    DashboardPageSummary value;

    [[nodiscard]] bool hasWorst() const { return value.worst.has_value(); }
    // The worst reading's panel id; -1 without one.
    [[nodiscard]] int worstPanelId() const { return value.worst ? value.worst->panel.id : -1; }
    friend bool operator==(const DashboardSummaryValue &, const DashboardSummaryValue &) = default;
};

// One span of the line, placed.
class SummaryStripSpan {
    Q_GADGET
    QML_VALUE_TYPE(summaryStripSpan)
    // 0 text, 1 ring, 2 alarm glyph, 3 warning glyph.
    Q_PROPERTY(int kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(QFont font MEMBER font CONSTANT)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(bool visible MEMBER visible CONSTANT)
    Q_PROPERTY(bool cut MEMBER cut CONSTANT)
public:
    int kind = 0;
    QString text;
    QColor color;
    QFont font;
    double x = 0;
    double width = 0;
    bool visible = true;
    bool cut = false;
    friend bool operator==(const SummaryStripSpan &, const SummaryStripSpan &) = default;
};

class SummaryStripBodyItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::DashboardSummaryValue summary READ summary WRITE setSummary NOTIFY inputsChanged)
    Q_PROPERTY(bool phone READ phone WRITE setPhone NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloTypography typography READ typography WRITE setTypography NOTIFY inputsChanged)
    Q_PROPERTY(QList<korvo::SummaryStripSpan> spans READ placedSpans NOTIFY fitted)
    // The number of spans, and a count of fits: the line's delegates stay
    // while the number does and read their span again on each fit, so a new
    // reading lays out again only the text that changed.
    Q_PROPERTY(int spanCount READ spanCount NOTIFY fitted)
    Q_PROPERTY(int revision READ revision NOTIFY fitted)
    Q_PROPERTY(QString spokenLabel READ spokenLabel NOTIFY fitted)
    // The first candidate's width: what the strip asks for, whatever it gets.
    Q_PROPERTY(double naturalWidth READ naturalWidth NOTIFY naturalWidthChanged)
    // The drawn line's width, at most the item's.
    Q_PROPERTY(double usedWidth READ usedWidth NOTIFY fitted)
    Q_PROPERTY(double ringSize READ ringSize NOTIFY fitted)

public:
    explicit SummaryStripBodyItem(QQuickItem *parent = nullptr);

    [[nodiscard]] DashboardSummaryValue summary() const { return m_summary; }
    void setSummary(const DashboardSummaryValue &summary);
    [[nodiscard]] bool phone() const { return m_phone; }
    void setPhone(bool phone);
    [[nodiscard]] ds::FernloColors colors() const { return m_colors; }
    void setColors(const ds::FernloColors &colors);
    [[nodiscard]] ds::FernloTypography typography() const { return m_type; }
    void setTypography(const ds::FernloTypography &type);

    [[nodiscard]] QList<SummaryStripSpan> placedSpans() const { return m_spans; }
    [[nodiscard]] int spanCount() const { return int(m_spans.size()); }
    [[nodiscard]] int revision() const { return m_revision; }
    // The span at `index` (an empty one past the end); `revision` only makes
    // a binding follow the fits.
    Q_INVOKABLE [[nodiscard]] korvo::SummaryStripSpan spanAt(int index, int revision) const;
    [[nodiscard]] QString spokenLabel() const { return m_spokenLabel; }
    [[nodiscard]] SummaryFitChoice choice() const { return m_choice; }
    [[nodiscard]] double naturalWidth() const { return m_naturalWidth; }
    [[nodiscard]] double usedWidth() const { return m_usedWidth; }
    // The all-normal ring's side: 8 × the type scale.
    [[nodiscard]] double ringSize() const { return 8 * m_type.scale; }

Q_SIGNALS:
    void inputsChanged();
    void fitted();
    // Only on a real change: the host's implicit width follows it, and
    // that width must not be re-read while a resize refits.
    void naturalWidthChanged();
    // The spoken line changed while shown and was raised for screen readers.
    void announced();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;

private:
    void refit();

    DashboardSummaryValue m_summary;
    int m_revision = 0;
    bool m_phone = false;
    ds::FernloColors m_colors = ds::FernloColors::dark();
    ds::FernloTypography m_type = ds::FernloTypography::scaled(1.0);
    SummaryFitChoice m_choice;
    QList<SummaryStripSpan> m_spans;
    QString m_spokenLabel;
    double m_naturalWidth = 0;
    double m_usedWidth = 0;
};

} // namespace korvo
