#include "platform/linuxprocess.h"

#include <unistd.h>

namespace korvo::host {

bool LinuxElevation::IsElevated() { return ::geteuid() == 0; }

} // namespace korvo::host
