/*
 * Checks that an empty engine runs one frame and shuts down.
 */
#include <gtest/gtest.h>
#include "host/engine/Engine.h"
TEST(Smoke, Builds) { engine::Engine e; e.Frame(0.016); SUCCEED(); }
