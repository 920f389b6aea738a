/*
 * Makes a uniquely named folder with mkdtemp and removes it, with its contents, on destruction;
 * failures leave path_ empty rather than throwing.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <filesystem>

namespace brv::test {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix, Place place) {
    const fs::path base = place == Place::ShortTmp ? fs::path("/tmp") : fs::temp_directory_path();
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    // mkdtemp fills the six Xs in place; on failure path_ stays empty, which the destructor
    // checks.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

std::string TempFolder::folder(const std::string& name) const {
    const std::string p = path_ + "/" + name;
    std::error_code ec;
    // A failure is ignored; the path is returned whether or not the folder was made.
    fs::create_directories(p, ec);
    return p + "/";
}

}  // namespace brv::test
