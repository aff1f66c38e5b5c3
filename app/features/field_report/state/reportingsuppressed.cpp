/*
 * Recomputes the reporting gate whenever the test-harness switch or the demo flag changes, since
 * the provider watches both.
 */
#include "features/field_report/state/reportingsuppressed.h"

#include "core/config/configproviders.h"
#include "domain/session/demosession.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<bool> reportingSuppressedProvider(u"reportingSuppressedProvider"_s, [](Ref &ref) {
    return reportingSuppressed(ref.watch(runningUnderTestHarnessProvider), ref.watch(demoSessionProvider));
});

} // namespace korvo
