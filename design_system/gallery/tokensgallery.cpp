// The gallery's own page: every colour role and the type ramp.
#include "galleryregistry.h"

using namespace Qt::StringLiterals;

namespace {

const korvo::ds::GalleryRegistration tokensPage(u"Tokens"_s, u"import Korvo.Gallery\nTokensPage {}\n"_s);

} // namespace
