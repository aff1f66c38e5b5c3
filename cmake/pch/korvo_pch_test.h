// Precompiled for the test executables: everything of korvo_pch_gui.h plus
// GoogleTest. Not Qt Test: its headers read a macro that names each test's
// own folder.
#pragma once

#include "korvo_pch_gui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
