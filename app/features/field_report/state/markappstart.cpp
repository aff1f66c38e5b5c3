/*
 * Fixes one UTC start time in a function-local static, which is initialised once even when several
 * threads call.
 */
#include "features/field_report/state/markappstart.h"

namespace korvo {

QDateTime markAppStart()
{
    static const QDateTime start = QDateTime::currentDateTimeUtc();
    return start;
}

} // namespace korvo
