#pragma once
// The state of a dashboard "row" panel's section header: its title, whether
// the row is collapsed, the section's tallies (all zero from the router; the
// panel tile sets the section's own in the build), the density it is laid
// out in, and the one spoken label of the whole header.

#include "design_system/components/instruments/instrumentenums.h"
#include "rendering/panels/panelmodelbase.h"
#include "rendering/panels/sectioncounts.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// The header's spoken label: the title followed by the tallies' suffix.
[[nodiscard]] QString rowPanelSpokenLabel(const QString &title, const SectionCounts &counts);
// The tag shown before a collapsed row's title.
[[nodiscard]] QString rowPanelHiddenTag();

class RowPanelModel : public korvo::PanelModelBase {
    Q_OBJECT
    QML_ELEMENT
    // The density of the enclosing instrument presentation scope.
    Q_PROPERTY(korvo::ds::InstrumentDensityNs::InstrumentDensity density READ density WRITE setDensity NOTIFY
                   layoutChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)

    Q_PROPERTY(bool collapsed READ collapsed NOTIFY shownChanged)
    Q_PROPERTY(korvo::SectionCounts counts READ counts NOTIFY shownChanged)
    Q_PROPERTY(bool hasChips READ hasChips NOTIFY shownChanged)
    Q_PROPERTY(QString spokenLabel READ spokenLabel NOTIFY shownChanged)
    Q_PROPERTY(QString hiddenTag READ hiddenTag CONSTANT)
public:
    explicit RowPanelModel(QObject *parent = nullptr);

    [[nodiscard]] ds::InstrumentDensity density() const { return m_density; }
    void setDensity(ds::InstrumentDensity density);
    // In a scope of the compact density; outside a dashboard grid never.
    [[nodiscard]] bool compact() const { return inScope() && m_density == ds::InstrumentDensity::compact; }

    // A missing flag counts as not collapsed.
    [[nodiscard]] bool collapsed() const;
    [[nodiscard]] SectionCounts counts() const;
    [[nodiscard]] bool hasChips() const;
    [[nodiscard]] QString spokenLabel() const { return rowPanelSpokenLabel(title(), counts()); }
    [[nodiscard]] static QString hiddenTag() { return rowPanelHiddenTag(); }

Q_SIGNALS:
    void layoutChanged();

private:
    // Everything shown is read from the input when asked.
    void rebuild() override {}

    ds::InstrumentDensity m_density = ds::InstrumentDensity::comfortable;
};

} // namespace korvo
