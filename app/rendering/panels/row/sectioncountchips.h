#pragma once
// A section's tallies as small chips: alarms and warnings as a glyph with the
// number, stale and no-data panels as the number and a word, " · " between
// chips. SectionCountChips.qml draws what SectionCountChipsModel lists.

#include "design_system/components/instruments/instrumentenums.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlotextstyle.h"
#include "rendering/panels/sectioncounts.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// One chip: the family picks the glyph (none for neutral).
struct SectionChip {
    Q_GADGET
    QML_VALUE_TYPE(sectionChip)
    // The InstrumentFamily by index: 0 neutral, 1 warning, 2 alarm.
    Q_PROPERTY(int family READ familyIndex CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
public:
    ds::InstrumentFamily family = ds::InstrumentFamily::neutral;
    QString text;
    QColor color;

    [[nodiscard]] int familyIndex() const { return static_cast<int>(family); }
    friend bool operator==(const SectionChip &, const SectionChip &) = default;
};

// The chips of `counts` in order alarm, warning, stale, no data, each only
// when its tally is above zero; none when all four are zero.
[[nodiscard]] QList<SectionChip> sectionCountChips(const SectionCounts &counts, const ds::FernloColors &colors);
// The chips' style: the 11 px semibold style with tabular figures.
[[nodiscard]] ds::FernloTextStyle sectionChipStyle(const ds::FernloTextStyle &microStrong);
// Whether the row begins with "· ": its first chip is neutral.
[[nodiscard]] bool sectionChipsLeadingDot(const QList<SectionChip> &chips);
// At least one of the alarm, warning, stale and no-data tallies is above zero.
[[nodiscard]] bool sectionCountsHaveChips(const SectionCounts &counts);
// The chip row as one line of text ("· 1 no data", "2 · 3 stale"), for tests and logs.
[[nodiscard]] QString sectionChipsText(const QList<SectionChip> &chips);

class SectionCountChipsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::SectionCounts counts READ counts WRITE setCounts NOTIFY chipsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY chipsChanged)
    // SectionChip values.
    Q_PROPERTY(QVariantList chips READ chipValues NOTIFY chipsChanged)
    Q_PROPERTY(bool leadingDot READ leadingDot NOTIFY chipsChanged)
    // The type set's 11 px semibold style (Fernlo.type.microStrong); chipStyle adds tabular figures.
    Q_PROPERTY(korvo::ds::FernloTextStyle baseStyle READ baseStyle WRITE setBaseStyle NOTIFY styleChanged)
    Q_PROPERTY(korvo::ds::FernloTextStyle chipStyle READ chipStyle NOTIFY styleChanged)
    Q_PROPERTY(QString separator READ separator CONSTANT)
    Q_PROPERTY(QString dot READ dot CONSTANT)
public:
    explicit SectionCountChipsModel(QObject *parent = nullptr);

    [[nodiscard]] SectionCounts counts() const { return m_counts; }
    void setCounts(const SectionCounts &counts);
    [[nodiscard]] ds::FernloColors colors() const { return m_colors; }
    void setColors(const ds::FernloColors &colors);
    [[nodiscard]] const QList<SectionChip> &chips() const { return m_chips; }
    [[nodiscard]] QVariantList chipValues() const;
    [[nodiscard]] bool leadingDot() const { return sectionChipsLeadingDot(m_chips); }
    [[nodiscard]] ds::FernloTextStyle baseStyle() const { return m_baseStyle; }
    void setBaseStyle(const ds::FernloTextStyle &style);
    [[nodiscard]] ds::FernloTextStyle chipStyle() const { return sectionChipStyle(m_baseStyle); }
    [[nodiscard]] static QString separator();
    [[nodiscard]] static QString dot();

Q_SIGNALS:
    void chipsChanged();
    void styleChanged();

private:
    void rebuild();

    SectionCounts m_counts;
    ds::FernloColors m_colors;
    ds::FernloTextStyle m_baseStyle;
    QList<SectionChip> m_chips;
};

} // namespace korvo
