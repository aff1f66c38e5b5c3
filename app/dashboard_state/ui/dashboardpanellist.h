#pragma once

// A panel list handed through QML without copying.

#include "data/sitedata/model/dashboard.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace korvo {

// Equal when it is the same list object, which is what the grid's memos key
// on.
class DashboardPanelList {
    Q_GADGET
    QML_VALUE_TYPE(dashboardPanelList)
    Q_PROPERTY(int count READ count CONSTANT)
public:
    DashboardPanelList() = default;
    explicit DashboardPanelList(std::shared_ptr<const QList<Panel>> panels)
        : list(std::move(panels))
    {
    }
    [[nodiscard]] int count() const { return list ? static_cast<int>(list->size()) : 0; }

    std::shared_ptr<const QList<Panel>> list;
    friend bool operator==(const DashboardPanelList &, const DashboardPanelList &) = default;
};

} // namespace korvo
