#include "domain/session/tolvanadminclient.h"
