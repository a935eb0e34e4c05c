// The command line: the toy takes no arguments, but answers --help and
// --version as any program does, without opening a window.
#pragma once

#include <cstdio>
#include <string>

enum class CommandAction { Play, Help, Version, Refuse };

struct CommandLine {
    CommandAction action = CommandAction::Play;
    std::string refused;  // the first argument not understood, when Refuse
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// What a command line asks for, printed to out or err. Returns the exit code
// to end with, or -1 when the toy is to be played.
int AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err);
