#pragma once
// The HTTP client of the site the app shows.

#include "core/kernel/providers.h"
#include "core/network/httpclient.h"

#include <memory>

namespace korvo {

// The client of the active site, or of the empty slug while none is active.
extern const Provider<std::shared_ptr<HttpClient>> apiHttpProvider;

} // namespace korvo
