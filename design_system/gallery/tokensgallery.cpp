// The gallery's own page: every colour role and the type ramp.
#include "galleryareas.h"
#include "galleryregistry.h"

using namespace Qt::StringLiterals;

namespace korvo::ds {

void registerTokensGallery()
{
    registerGalleryElement(u"Tokens"_s, u"import Korvo.Gallery\nTokensPage {}\n"_s);
}

} // namespace korvo::ds
