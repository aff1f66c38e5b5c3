#pragma once
// The site record lives with the domain's entities; kept here for the data layer's readers.

#include "domain/entities/site.h"
