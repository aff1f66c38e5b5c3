// Gallery pages of the breach sparkline, breach rows and compact alarm rows.
#include "galleryareas.h"
#include "galleryregistry.h"

namespace korvo::ds {

void registerAlarmRowGallery() {}

} // namespace korvo::ds
