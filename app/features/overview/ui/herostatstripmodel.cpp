/*
 * Turns the alarm conditions and the snapshot, if there is one, into the hero's statistics, and
 * measures their texts to decide how they can be laid out. Provider changes and new colors both
 * lead to update(), which replaces the items only when they differ. columns() and stripFits()
 * measure the current items on each call with the current styles and text scale, and leave the
 * final decision to heroStatColumns() and heroStripFits().
 */
#include "features/overview/ui/herostatstripmodel.h"

#include "dashboard_state/overview/alarmconditions.h"
#include "dashboard_state/overview/overviewsnapshot.h"
#include "features/overview/ui/overviewviewrules.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

HeroStatItem HeroStatItem::of(const HeroStat &stat)
{
    HeroStatItem item;
    item.label = stat.label;
    item.value = stat.value;
    item.color = stat.color;
    // Absent optional texts become empty strings, which is also how the measuring code below
    // recognizes that there is nothing to measure.
    item.suffix = stat.suffix.value_or(QString());
    item.caption = stat.caption.value_or(QString());
    if (stat.icon)
        item.icon = QString(QChar(*stat.icon));
    item.emphasized = stat.emphasized;
    item.spoken = stat.spoken();
    item.tapHint = stat.tapHint.value_or(QString());
    return item;
}

HeroStatStripModel::HeroStatStripModel(QObject *parent)
    : ViewModel(parent)
{
}

void HeroStatStripModel::setColors(const ds::FernloColors &colors)
{
    m_colors = colors;
    Q_EMIT inputsChanged();
    // Each statistic carries its own color, so a new palette means building the items again.
    // Before attachment this does nothing, and attached() later uses the stored colors.
    update();
}

double HeroStatStripModel::figureSize(int arrangement, bool emphasized)
{
    switch (ds::HeroStatsArrangement(arrangement)) {
    case ds::HeroStatsArrangement::wideColumns: return emphasized ? 48 : 40;
    case ds::HeroStatsArrangement::narrowColumns: return emphasized ? 40 : 32;
    // The strip shares the sizes after the switch with any value not listed: 32 when emphasized,
    // 28 otherwise.
    case ds::HeroStatsArrangement::strip: break;
    }
    return emphasized ? 32 : 28;
}

double HeroStatStripModel::oneLine(const QString &text, const ds::FernloTextStyle &style, double size) const
{
    // Callers pass unscaled sizes; the text scale is applied here alone. Empty text takes no width
    // and is not measured.
    return text.isEmpty() ? 0 : ds::oneLineWidth(text, style.withFontSize(size), m_textScale);
}

double HeroStatStripModel::widestWord(const QString &label) const
{
    double widest = 0;
    // Repeated spaces give no empty words. For "ASSETS ONLINE" the two words are measured apart
    // and the wider one counts; an empty label gives 0.
    for (const QString &word : label.split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, oneLine(word, m_labelStyle, 12));
    return widest;
}

HeroStatColumns HeroStatStripModel::columns(int arrangement) const
{
    const bool wide = ds::HeroStatsArrangement(arrangement) == ds::HeroStatsArrangement::wideColumns;
    QList<HeroStatMeasure> measures;
    for (const HeroStatItem &s : m_items) {
        HeroStatMeasure m;
        const double figure = oneLine(s.value, m_figureStyle, figureSize(arrangement, s.emphasized))
                            + oneLine(s.suffix, m_labelStyle, 24);
        m.label = oneLine(s.label, m_labelStyle, 12);
        m.icon = !s.icon.isEmpty();
        // Captions count only in the wide columns.
        const double caption = wide ? oneLine(s.caption, m_labelStyle, 13) : 0;
        // The widest of the three lines decides, and an icon adds 20 to the label: a figure of 90,
        // a label of 80 with an icon and a caption of 70 give 100.
        m.natural = std::max({figure, m.label + (m.icon ? 14 + 6 : 0), caption});
        m.widestWord = widestWord(s.label);
        measures.append(m);
    }
    // A wide column is 42 * 4 = 168, so three make 504; a narrow one is 32 * 4 = 128, so three
    // make 384.
    const double columnWidth = (wide ? 42 : 32) * 4.0;
    return heroStatColumns(measures, wide, 3 * columnWidth);
}

bool HeroStatStripModel::stripFits(double width) const
{
    QList<double> needs;
    for (const HeroStatItem &s : m_items) {
        // Only the widest word counts here, not the whole label: words of 50 and 60 with an icon
        // need 80.
        const double label = widestWord(s.label) + (s.icon.isEmpty() ? 0 : 14 + 6);
        needs.append(std::max(label, oneLine(s.value + s.suffix, m_figureStyle, 24)));
    }
    return heroStripFits(needs, width);
}

void HeroStatStripModel::attached()
{
    listenHeld(alarmConditionsProvider, [this](const AlarmConditions &) { update(); });
    listenHeld(overviewSnapshotProvider, [this](const std::optional<OverviewSnapshot> &) { update(); });
    update();
}

void HeroStatStripModel::update()
{
    if (!isAttached())
        return;
    const AlarmConditions conditions = container().read(alarmConditionsProvider);
    const std::optional<OverviewSnapshot> snapshot = container().read(overviewSnapshotProvider);
    QList<HeroStatItem> items;
    // Without a snapshot the statistics are still built, from the conditions and a null pointer.
    for (const HeroStat &stat : heroStatsWithTaps(conditions, snapshot ? &*snapshot : nullptr, m_colors))
        items.append(HeroStatItem::of(stat));
    // Skips the signal when nothing visible changed. The comparison includes the colors, so a
    // palette change still gets through.
    if (items == m_items)
        return;
    m_items = items;
    Q_EMIT changed();
}

} // namespace korvo
