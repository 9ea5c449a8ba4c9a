// Arguments and paths in the encodings each side expects.
#include "native_text.h"

#include "log_text.h"

#ifdef _WIN32
#include "windows_api.h"
#include <shellapi.h>
#endif

namespace logpellmark {

#ifdef _WIN32

std::vector<std::string> Utf8Arguments(int, char**) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    // Starts at 1 to leave out the program's name; when the command line can't be split, the null
    // check gives an empty list.
    for (int i = 1; wide != nullptr && i < count; ++i) {
        arguments.push_back(BytesOfWide(wide[i], CP_UTF8));
    }
    // CommandLineToArgvW returns the array and its strings as one block, so a single LocalFree
    // releases both.
    LocalFree(wide);
    return arguments;
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

#endif

}  // namespace logpellmark
