#pragma once
// The program folder: the folder of the executable, which holds the settings
// file, the resources and the other programs, and where temporary files go.

#include <QString>

namespace brv {

// The folder of the running executable.
QString programFolder();
// True when every part of the folder's path has at most 8 characters, the
// rule the designer keeps for its own folder and every file it handles.
bool isShortFolderName(const QString& folder);
// A file of the program folder.
QString programFile(const QString& folder, const QString& relative);

}  // namespace brv
