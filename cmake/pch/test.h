// Precompiled for the test executables: everything of gui.h plus
// GoogleTest. Not Qt Test: its headers read a macro that names each test's
// own folder.
#pragma once

#include "gui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
