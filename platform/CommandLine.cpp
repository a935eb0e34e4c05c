/*
 * Reduces the arguments to one request, then answers it with text and an exit code.
 * ParseCommandLine only decides and prints nothing. AnswerCommandLine returns 0 for an answer
 * written, 1 for a failed write, 2 for a refused argument and -1 for play.
 */
#include "platform/CommandLine.h"

#include <cstring>

#include "platform/UserTexts.h"

#ifndef MIGOTEK_VERSION
#define MIGOTEK_VERSION "unknown"
#endif

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        // A null entry becomes an empty argument, which matches no option and is refused.
        const char* arg = argv[i] ? argv[i] : "";
        CommandAction asked = CommandAction::Refuse;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)
            asked = CommandAction::Help;
        else if (std::strcmp(arg, "--version") == 0)
            asked = CommandAction::Version;
        // A wrong argument wins over everything else: a script that passes
        // one learns of it, whatever else it passed.
        if (asked == CommandAction::Refuse) {
            line.action = asked;
            line.refused = arg;
            return line;
        }
        // The first request is answered, as "--help --version" would be elsewhere.
        if (line.action == CommandAction::Play) line.action = asked;
    }
    return line;
}

int AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err) {
    switch (line.action) {
        case CommandAction::Play: return -1;
        case CommandAction::Help:
            std::fputs(texts::Usage().c_str(), out);
            // Output is buffered, so a full disk may show only at the flush; without it the exit
            // code could claim success.
            return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
        case CommandAction::Version:
            std::fprintf(out, "migotek %s\n", MIGOTEK_VERSION);
            return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
        case CommandAction::Refuse:
            std::fprintf(err, "migotek: %s\n\n", Fill(Tr(texts::BadArgument), {line.refused}).c_str());
            std::fputs(texts::Usage().c_str(), err);
            return 2;
    }
    // Reached only if action holds a value outside the enumerators.
    return 2;
}
