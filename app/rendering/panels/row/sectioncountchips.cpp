/*
 * Turns a section's tallies into an ordered list of chips and keeps that list for QML. Counts and
 * colours both feed rebuild, which replaces the list and signals only when the result differs; the
 * text style runs on its own path with its own signal. The free functions hold the rules, and the
 * model adds state and change detection.
 */
#include "sectioncountchips.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo {

QList<SectionChip> sectionCountChips(const SectionCounts &counts, const ds::FernloColors &colors)
{
    QList<SectionChip> chips;
    if (counts.alarm > 0)
        chips.append({ds::InstrumentFamily::alarm, QString::number(counts.alarm), colors.criticalText});
    if (counts.warning > 0)
        chips.append({ds::InstrumentFamily::warning, QString::number(counts.warning), colors.warningText});
    if (counts.stale > 0)
        chips.append({ds::InstrumentFamily::neutral, QString::number(counts.stale) + u" stale"_s, colors.textSecondary});
    if (counts.noData > 0)
        chips.append(
            {ds::InstrumentFamily::neutral, QString::number(counts.noData) + u" no data"_s, colors.textSecondary});
    return chips;
}

ds::FernloTextStyle sectionChipStyle(const ds::FernloTextStyle &microStrong)
{
    ds::FernloTextStyle style = microStrong;
    // The check keeps "tnum" from being listed twice when the base style already has it.
    if (!style.fontFeatures.contains(u"tnum"_s))
        style.fontFeatures.append(u"tnum"_s);
    return style;
}

bool sectionChipsLeadingDot(const QList<SectionChip> &chips)
{
    // Looking at the first chip is enough, because alarm and warning chips come before the neutral
    // ones.
    return !chips.isEmpty() && chips.first().family == ds::InstrumentFamily::neutral;
}

bool sectionCountsHaveChips(const SectionCounts &counts)
{
    // Must test the same tallies as sectionCountChips, or a header would reserve room for chips
    // that do not exist, or the reverse.
    return counts.alarm > 0 || counts.warning > 0 || counts.stale > 0 || counts.noData > 0;
}

QString sectionChipsText(const QList<SectionChip> &chips)
{
    QStringList texts;
    for (const SectionChip &chip : chips)
        texts.append(chip.text);
    // With 3 stale and 1 without data this gives "· 3 stale · 1 no data".
    return (sectionChipsLeadingDot(chips) ? SectionCountChipsModel::dot() : QString())
           + texts.join(SectionCountChipsModel::separator());
}

SectionCountChipsModel::SectionCountChipsModel(QObject *parent)
    : QObject(parent)
{
    rebuild();
}

void SectionCountChipsModel::setCounts(const SectionCounts &counts)
{
    if (counts == m_counts)
        return;
    m_counts = counts;
    rebuild();
}

void SectionCountChipsModel::setColors(const ds::FernloColors &colors)
{
    // Stored without a comparison; rebuild finds out whether any chip's colour is affected.
    m_colors = colors;
    rebuild();
}

void SectionCountChipsModel::setBaseStyle(const ds::FernloTextStyle &style)
{
    if (style == m_baseStyle)
        return;
    m_baseStyle = style;
    // chipStyle is derived from the base style on each read, so this one signal covers both.
    Q_EMIT styleChanged();
}

QVariantList SectionCountChipsModel::chipValues() const
{
    QVariantList values;
    // Each chip is wrapped in a QVariant so that QML can read its properties.
    for (const SectionChip &chip : m_chips)
        values.append(QVariant::fromValue(chip));
    return values;
}

QString SectionCountChipsModel::separator()
{
    return u" · "_s;
}

QString SectionCountChipsModel::dot()
{
    return u"· "_s;
}

void SectionCountChipsModel::rebuild()
{
    QList<SectionChip> chips = sectionCountChips(m_counts, m_colors);
    if (chips == m_chips)
        return;
    // Replaced before the signal, so that handlers read the new chips.
    m_chips = std::move(chips);
    Q_EMIT chipsChanged();
}

} // namespace korvo
