#pragma once
// The failure of a cache database statement (SqliteError).

#include "core/storage/sqliteerror.h"

namespace korvo {

using KorvoDatabaseError = SqliteError;

} // namespace korvo
