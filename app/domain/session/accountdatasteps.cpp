#include "domain/session/accountdatasteps.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<SessionSignOut> sessionSignOutProvider = unimplementedProvider<SessionSignOut>(
    u"sessionSignOutProvider"_s, u"sessionSignOutProvider must be overridden with the sign-in feature's at start-up."_s);

const Provider<ReportOutboxClear> reportOutboxClearProvider = unimplementedProvider<ReportOutboxClear>(
    u"reportOutboxClearProvider"_s,
    u"reportOutboxClearProvider must be overridden with the field report's at start-up."_s);

} // namespace korvo
