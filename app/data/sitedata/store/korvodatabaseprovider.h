#pragma once
// The offline cache database of the app: opened when first needed, closed
// when its last user is gone.

#include "core/kernel/providers.h"
#include "data/sitedata/store/korvodatabase.h"

namespace korvo {

// Where the cache file lives: "korvo_cache.sqlite" in the documents folder.
// Tests override it with a file of their own.
extern const Provider<QString> korvoDatabasePathProvider;

// Opens the file at korvoDatabasePathProvider (its folder is made when
// missing), starts the eviction of stale query rows without waiting, and
// closes the database on disposal.
extern const Provider<std::shared_ptr<KorvoDatabase>> korvoDatabaseProvider;

} // namespace korvo
