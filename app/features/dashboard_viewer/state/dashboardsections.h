#pragma once
// The open dashboard's sections as the viewer holds them: the rows in
// dashboard order, each one's effective collapsed state and its tallies.
// The viewer's body owns the state; the sections picker reads and changes it
// through this interface only.

#include "data/sitedata/model/dashboard.h"
#include "rendering/panels/sectioncounts.h"

#include <QList>
#include <QObject>

namespace korvo {

class DashboardSections : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The dashboard's top-level "row" panels, in order.
    [[nodiscard]] virtual QList<Panel> sections() const = 0;
    // The viewer's override, else the authored flag, else false.
    [[nodiscard]] virtual bool isCollapsed(int rowId) const = 0;
    // Applied to the page at once; emits changed.
    virtual void setCollapsed(int rowId, bool collapsed) = 0;
    [[nodiscard]] virtual SectionCounts countsOf(int rowId) const = 0;

signals:
    // The sections, a collapsed state or the tallies changed.
    void changed();
};

} // namespace korvo
