// Precompiled for the test executables: everything of korvo_pch_gui.h plus
// GoogleTest and Qt Test.
#pragma once

#include "korvo_pch_gui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
