#include "features/dashboard_viewer/ui/sectionspicker.h"

namespace korvo {

// Placeholder until the picker lands.
QCoro::Task<> showSectionsPicker(QPointer<QQuickItem>, double, QPointer<DashboardSections>) { co_return; }

} // namespace korvo
