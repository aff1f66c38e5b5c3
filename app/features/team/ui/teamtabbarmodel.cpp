/*
 * Works out how the three tabs share the bar, from the width, the counts and the theme of the
 * context item. Each accepted input emits inputsChanged, which runs update(): it measures labels
 * and counts, lets TeamTabBar::layout decide the arrangement, and builds one item per tab. The
 * results are stored and changed is emitted only if something differs from the last run.
 */
#include "features/team/ui/teamtabbarmodel.h"

#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/theme/fernlo.h"
#include "features/team/state/teamlayout.h"
#include "features/team/ui/teammeasures.h"

namespace korvo::teamui {

TeamTabBarModel::TeamTabBarModel(QObject *parent)
    : QObject(parent)
{
    // The notify signal of the inputs doubles as the trigger for the layout, so a new setter needs
    // only to emit it.
    connect(this, &TeamTabBarModel::inputsChanged, this, &TeamTabBarModel::update);
}

void TeamTabBarModel::setContext(QQuickItem *context)
{
    if (m_context == context)
        return;
    m_context = context;
    Q_EMIT inputsChanged();
}

void TeamTabBarModel::setWidth(double width)
{
    // The comparison is relative, so a first width other than 0 gets through against the initial
    // 0.
    if (qFuzzyCompare(m_width, width))
        return;
    m_width = width;
    Q_EMIT inputsChanged();
}

void TeamTabBarModel::setCurrent(int current)
{
    if (m_current == current)
        return;
    m_current = current;
    Q_EMIT inputsChanged();
}

void TeamTabBarModel::setCounts(const QStringList &counts)
{
    if (m_counts == counts)
        return;
    m_counts = counts;
    Q_EMIT inputsChanged();
}

void TeamTabBarModel::setThemeStamp(const QString &stamp)
{
    m_themeStamp = stamp;
    Q_EMIT inputsChanged();
}

void TeamTabBarModel::update()
{
    // Without a live context item and its theme there is nothing to measure with. Earlier results
    // stay, and the next input change tries again.
    if (!m_context || !ds::Fernlo::of(m_context))
        return;
    const QQuickItem *context = m_context;
    const auto type = ds::flType(context);
    const double base = ds::flSpacing(context).unit;
    const bool plain = ds::flEffects(context).plainEmphasis();
    QFont labelFont = type.label.font();
    labelFont.setWeight(QFont::DemiBold);

    std::array<TabMeasure, 3> measures{};
    for (int i = 0; i < 3; ++i) {
        const korvo::TeamTab tab = kTeamTabs[i];
        auto label = ds::paintedTextPainter(context, labelFont, teamTabLabel(tab), 1);
        label->layout();
        measures[size_t(i)].label = label->width();
        // value(i) is empty past the end of the list, so fewer than three counts are allowed.
        const QString count = m_counts.value(i);
        if (!count.isEmpty())
            measures[size_t(i)].count = pillLabelWidth(context, count);
    }
    const TabBarLayout layout = TeamTabBar::layout(m_width, base, plain, measures);

    QList<TeamTabItem> items;
    const int flexSum = layout.flex[0] + layout.flex[1] + layout.flex[2];
    for (int i = 0; i < 3; ++i) {
        const korvo::TeamTab tab = kTeamTabs[i];
        TeamTabItem item;
        item.tab = i;
        item.label = teamTabLabel(tab);
        item.count = layout.countsShown ? m_counts.value(i) : QString();
        item.key = teamTabKey(tab);
        // Follows the count as shown: label "Team" with count "4" is spoken as "Team, 4", and as
        // "Team" when counts are hidden.
        item.spoken = item.count.isEmpty() ? item.label : item.label + QStringLiteral(", ") + item.count;
        item.selected = i == m_current;
        item.measuredWidth = layout.widths[size_t(i)];
        item.flex = layout.flex[size_t(i)];
        // The product is a double before the division, so nothing is truncated: width 300 with
        // flexes 1, 2 and 1 gives 75, 150 and 75.
        item.width = layout.proportional && flexSum > 0 ? m_width * item.flex / flexSum : item.measuredWidth;
        items.append(item);
    }
    // A new output field must be added to this comparison, or a change in it alone would never
    // reach QML.
    const bool same = items == m_items && layout.countsShown == m_countsShown && layout.labelsWrap == m_labelsWrap
                      && layout.proportional == m_proportional && layout.padding == m_padding
                      && layout.countGap == m_countGap;
    if (same)
        return;
    m_items = items;
    m_countsShown = layout.countsShown;
    m_labelsWrap = layout.labelsWrap;
    m_proportional = layout.proportional;
    m_padding = layout.padding;
    m_countGap = layout.countGap;
    Q_EMIT changed();
}

} // namespace korvo::teamui
