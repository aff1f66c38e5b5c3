// Gallery pages of the equipment alarm cards and the composite card.
#include "galleryareas.h"
#include "galleryregistry.h"

namespace korvo::ds {

void registerEquipmentCardGallery() {}

} // namespace korvo::ds
