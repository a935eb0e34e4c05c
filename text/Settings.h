#pragma once
// The settings a parent sets in the environment, read as people write them.
// Here, beside the ground, so that every layer that reads one (the frame
// loop, the platform) reads it alike and says in the user's language what
// it could not take.
#include <cstdio>
#include <string_view>

enum class TYesNo { Yes, No, Neither };

// 1, true, yes and on are yes; 0, false, no, off and the empty value are no;
// each in any case. Anything else is neither.
TYesNo ParseYesNo(std::string_view value);

// The yes/no setting `name` from the environment, `unset` when it is not set.
// A value that is neither yes nor no gets one line on err naming it, and is
// taken as unset.
bool YesNoSetting(const char* name, bool unset, std::FILE* err = stderr);
