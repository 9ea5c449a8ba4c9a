// logpellmark.exe --version: the one question the window program answers without its window.
#pragma once

#include <windows.h>

// True when `commandLine` (the arguments, without the program's name) asks for the version,
// which is then written out: to the output the program was given, else to the console it
// was started from, else in a message box, as a window program may have neither.
bool AnswerVersionOption(PCWSTR commandLine);
