#include "alertcardenums.h"

#include "moc_alertcardenums.cpp"
