#pragma once
// Where the Windows world the settings speak of lies on this host: the
// folder a drive letter stands for, and the program that runs Windows
// programs. Programs are started through the launcher (launcher.h).

#include <QString>

namespace brv {

// What the drive letter of a folder setting ("c:\fs98\") stands for on this
// host: the Wine prefix's drive_c ($WINEPREFIX, else ~/.wine) when it
// exists, else the home folder.
QString simulatorDriveRoot();
// The wine program when it is installed, else empty.
QString wineProgram();

}  // namespace brv
