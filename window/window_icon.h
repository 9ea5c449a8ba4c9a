// The program's icon: a magnifying glass over lines of a log, drawn at 32 and 16 pixels.
#pragma once

class QIcon;

// The icon in both sizes the window shows it at.
QIcon LogPellmarkIcon();
