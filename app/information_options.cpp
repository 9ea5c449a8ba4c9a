// --help and --version of the window program, answered before Qt starts, so that they work
// without a display (the manual page is made from them at build time).
#include "information_options.h"

#include <cstdio>
#include <cstring>

#include "version.h"

namespace {

constexpr const char* kHelp =
    "Usage: logpellmark [OPTION]\n"
    "Opens the Log Pellmark window, which extracts the records of chosen stations from a\n"
    "UI-View APRS log into a new, shorter log beside it.\n"
    "\n"
    "Options:\n"
    "      --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Qt's own options, such as -platform and -style, are accepted as well.\n"
    "For the same extract from a terminal or a script, see logpellmark-cli.\n";

}  // namespace

std::optional<int> AnswerInformationOptions(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("logpellmark " LOGPELLMARK_VERSION "\n", stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    return std::nullopt;
}
