// The log of the running test as the quiet-run listener holds it: every line
// logged since the test started, except those a test's own LogCapture took.
#pragma once

#include <vector>

#include "engine/core/log.h"

namespace morva::testing {

const std::vector<LogLine>& TestLogLines();

}  // namespace morva::testing
