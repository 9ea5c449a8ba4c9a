// The program's icon: a magnifying glass over lines of a log, drawn at 32 and 16 pixels.
#pragma once

class QIcon;
class QPixmap;

// The icon in both sizes the window shows it at.
QIcon LogPellmarkIcon();

// The icon drawn at any size, for the icon files of an installed copy.
QPixmap LogPellmarkIconAt(int size);
