#pragma once
// A temporary folder removed with everything in it at the end of its scope.
// Its name is short and it lies under /tmp (or $TMPDIR), whatever the
// checkout's folder is called, so that tests of the 8.3 name rules hold.

#include <string>

namespace brv::test {

class TempFolder {
public:
    // prefix: at most 3 characters, so that the folder name stays 8.3-like.
    explicit TempFolder(const std::string& prefix = "bv");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }
    // A sub folder, made when missing; always ends with "/".
    std::string folder(const std::string& name) const;
    // A path inside the folder (nothing is made).
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace brv::test
