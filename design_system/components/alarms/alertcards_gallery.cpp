// Gallery pages of the alert cards in both variants.
#include "galleryareas.h"
#include "galleryregistry.h"

namespace korvo::ds {

void registerAlertCardGallery() {}

} // namespace korvo::ds
