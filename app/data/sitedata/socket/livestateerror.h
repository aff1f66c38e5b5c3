#pragma once
// Why a live connection cannot be made now (no session, no site): the site
// data's one StateError.

#include "data/sitedata/variables/stateerror.h"
