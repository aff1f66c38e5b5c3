/*
 * Defines the placeholder provider for clearing the report outbox, which start-up must override
 * before anything reads it.
 */
#include "domain/session/accountdatasteps.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<ReportOutboxClear> reportOutboxClearProvider = unimplementedProvider<ReportOutboxClear>(
    u"reportOutboxClearProvider"_s,
    u"reportOutboxClearProvider must be overridden with the field report's at start-up."_s);

} // namespace korvo
