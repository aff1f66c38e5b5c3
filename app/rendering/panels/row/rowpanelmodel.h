#pragma once
// The state of a dashboard "row" panel's section header: its title, whether
// the row is collapsed, the section's tallies (all zero from the router; the
// panel tile sets the section's own in the build), the density it is laid
// out in, and the one spoken label of the whole header.

#include "design_system/components/instruments/instrumentenums.h"
#include "rendering/panels/panelinput.h"
#include "rendering/panels/sectioncounts.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// The header's spoken label: the title followed by the tallies' suffix.
[[nodiscard]] QString rowPanelSpokenLabel(const QString &title, const SectionCounts &counts);
// The tag shown before a collapsed row's title.
[[nodiscard]] QString rowPanelHiddenTag();

class RowPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::PanelInput *input READ input WRITE setInput NOTIFY inputChanged)
    // An instrument presentation scope encloses the panel, with this density.
    Q_PROPERTY(bool inScope READ inScope WRITE setInScope NOTIFY layoutChanged)
    Q_PROPERTY(korvo::ds::InstrumentDensityNs::InstrumentDensity density READ density WRITE setDensity NOTIFY
                   layoutChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)

    Q_PROPERTY(QString title READ title NOTIFY shownChanged)
    Q_PROPERTY(bool collapsed READ collapsed NOTIFY shownChanged)
    Q_PROPERTY(korvo::SectionCounts counts READ counts NOTIFY shownChanged)
    Q_PROPERTY(bool hasChips READ hasChips NOTIFY shownChanged)
    Q_PROPERTY(QString spokenLabel READ spokenLabel NOTIFY shownChanged)
    Q_PROPERTY(QString hiddenTag READ hiddenTag CONSTANT)
public:
    explicit RowPanelModel(QObject *parent = nullptr);

    [[nodiscard]] PanelInput *input() const { return m_input; }
    void setInput(PanelInput *input);
    [[nodiscard]] bool inScope() const { return m_inScope; }
    void setInScope(bool inScope);
    [[nodiscard]] ds::InstrumentDensity density() const { return m_density; }
    void setDensity(ds::InstrumentDensity density);
    // In a scope of the compact density; outside a dashboard grid never.
    [[nodiscard]] bool compact() const { return m_inScope && m_density == ds::InstrumentDensity::compact; }

    [[nodiscard]] QString title() const;
    // A missing flag counts as not collapsed.
    [[nodiscard]] bool collapsed() const;
    [[nodiscard]] SectionCounts counts() const;
    [[nodiscard]] bool hasChips() const;
    [[nodiscard]] QString spokenLabel() const { return rowPanelSpokenLabel(title(), counts()); }
    [[nodiscard]] static QString hiddenTag() { return rowPanelHiddenTag(); }

Q_SIGNALS:
    void inputChanged();
    void layoutChanged();
    void shownChanged();

private:
    QPointer<PanelInput> m_input;
    QMetaObject::Connection m_inputWatch;
    bool m_inScope = false;
    ds::InstrumentDensity m_density = ds::InstrumentDensity::comfortable;
};

} // namespace korvo
