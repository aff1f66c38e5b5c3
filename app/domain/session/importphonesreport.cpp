#include "domain/session/importphonesreport.h"
