#include "domain/session/viewasuser.h"
