// Each page is a toy of its own: a second tab plays a second world.
#include "platform/System.h"

bool AnotherCopyRuns(const std::string&) { return false; }
