#pragma once
// The folder the designer writes into: its settings file "brenvik.ini", the
// temporary files ("tempbmp.$$$", "tempbm2.$$$", "runfs.bat"), the pictures
// the texture viewer converts and the assembler's log. It is the program
// folder whenever that folder can be written. A program folder installed for
// every user (read-only for the one running the designer) gives way to a
// folder of the user's own, which then stands for the program folder in
// everything written; the resources, the macro files, the help pages and the
// other programs are still read from the program folder.

#include <string>

namespace brv {

// The name of the user's own folder inside the home folder. It keeps the
// 8.3 rule of every folder the designer handles.
inline constexpr char kUserFolderName[] = ".brenvik";

// The folder that receives what the designer writes: `programFolder` when
// `programFolderWritable`; otherwise `home` + "/.brenvik" (an empty `home`
// leaves the program folder, as there is no better place).
std::string ChooseWorkFolder(const std::string& programFolder, bool programFolderWritable, const std::string& home);

// True when the user running this program may create and replace files in
// the folder (every write goes through a temporary file renamed over the
// old one, so the folder's own permission decides).
bool FolderIsWritable(const std::string& folder);

// The home folder of the user running this program ($HOME; on Windows
// %USERPROFILE%); empty when unknown.
std::string HomeFolder();

// ChooseWorkFolder for this process and this user. The user's own folder is
// created (readable by the user only) when it is chosen and missing.
std::string WorkFolderOf(const std::string& programFolder);

}  // namespace brv
