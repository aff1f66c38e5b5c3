/*
 * Supplies the entry that readers get until a feature overrides it.
 */
#include "ui/reporting/reportentry.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<ReportEntry> reportEntryProvider(u"reportEntryProvider"_s, [](Ref &) { return ReportEntry{}; });

} // namespace korvo
