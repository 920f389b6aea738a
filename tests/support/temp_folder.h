#pragma once
// A temporary folder removed with everything in it at the end of its scope.
// Its name is short (a prefix of at most 3 characters and 6 random ones),
// whatever the checkout's folder is called.
//
// Two places: the system's temporary folder ($TMPDIR, else /tmp), or
// always /tmp. The designer keeps the 8.3 name rule for its program and
// project folders and refuses long folder names, so the tests that run it
// in a folder of its own (app and end-to-end tests) take /tmp, whose path
// stays short whatever $TMPDIR says.

#include <string>

namespace brv::test {

class TempFolder {
public:
    enum class Place {
        SystemTemp,  // $TMPDIR, else /tmp
        ShortTmp,    // /tmp itself: every part of the path is 8.3-safe
    };

    // prefix: at most 3 characters, so that the folder name stays 8.3-like.
    explicit TempFolder(const std::string& prefix = "bv", Place place = Place::SystemTemp);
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
