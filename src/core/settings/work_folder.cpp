#include "settings/work_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "project/paths.h"

namespace brv {

std::string ChooseWorkFolder(const std::string& programFolder, bool programFolderWritable, const std::string& home) {
    if (programFolderWritable || home.empty()) return programFolder;
    return JoinPath(home, kUserFolderName);
}

bool FolderIsWritable(const std::string& folder) {
    if (folder.empty()) return false;
#if defined(_WIN32)
    return _access(folder.c_str(), 2) == 0;
#else
    // Entering the folder is needed as well to create a file in it.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
#endif
}

std::string HomeFolder() {
#if defined(_WIN32)
    const char* home = std::getenv("USERPROFILE");
#else
    const char* home = std::getenv("HOME");
#endif
    return home ? std::string(home) : std::string();
}

std::string WorkFolderOf(const std::string& programFolder) {
    const bool writable = FolderIsWritable(programFolder);
    const std::string folder = ChooseWorkFolder(programFolder, writable, HomeFolder());
    if (folder != programFolder) {
#if defined(_WIN32)
        std::error_code ec;
        std::filesystem::create_directory(std::filesystem::path(folder), ec);
#else
        // An existing folder (or whatever stands there) is left as it is.
        ::mkdir(folder.c_str(), 0700);
#endif
    }
    return folder;
}

}  // namespace brv
