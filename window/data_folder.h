// Where the window program finds search.avi and help.txt: beside the program, as on Windows,
// or in the data folder of an installed copy (share/logpellmark beside bin/).
#pragma once

#include <QString>

// `programFolder` when the clip or the help text is there; otherwise `installedFolder` when it
// holds them; otherwise `programFolder` again, so that a missing clip is reported where a copy
// that stands alone expects it.
QString DataFolder(const QString& programFolder, const QString& installedFolder);

// The installed data folder as seen from `programFolder`: the folder the build puts
// search.avi and help.txt in on installing, relative to the one it puts the program in.
QString InstalledDataFolder(const QString& programFolder);
