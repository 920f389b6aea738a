#pragma once
// Showing simulator texture files as pictures. A raw texture (65,536 bytes)
// is written behind the texture bitmap header into "tempbmp.$$$" in the
// program folder and shown from there; a packed one (shorter) is first
// unpacked into "tempbm2.$$$"; a longer file is no texture. The "Create BMP"
// button of the texture viewer copies "tempbmp.$$$".

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace brv {

class Form1;
struct Settings;

inline constexpr const char* kTextureBmpFile = "tempbmp.$$$";
inline constexpr const char* kUnpackedTextureFile = "tempbm2.$$$";

// What is told while a packed texture is unpacked.
struct UnpackFeedback {
    std::function<void()> begin;
    std::function<void(double)> progress;  // fraction done
    std::function<void()> end;
};

// Where textures are found and where their pictures are written.
struct TextureSearch {
    QStringList folders;    // searched in order, each ending with a separator
    QString programFolder;  // receives the temporary files (the work folder)
    std::string header;     // the texture bitmap header
};

// The texture folders of the settings on this host: the scenery folder's
// "texture" folder, the "texture" folder beside the simulator's folder and
// the simulator's own "texture" folder (named in the message of a missing
// texture).
QStringList textureFolders(const Settings& settings, const QString& programFolder);
TextureSearch textureSearch(const Form1& window);

enum class TextureLoad {
    Shown,     // the picture is in `picture`
    Invalid,   // the file is no texture (too long, or its packed data are wrong)
    FileError  // the file (or a temporary file) could not be read or written
};
struct TextureLoadResult {
    TextureLoad status = TextureLoad::FileError;
    QImage picture;
};

// One texture file as a picture, through the temporary files.
TextureLoadResult loadTextureFile(const QString& path, const QString& programFolder, const std::string& header,
                                  const UnpackFeedback& feedback = {});

// ShowTexturePreview: the texture `name` from the first folder where it can
// be read. "ok" (true) with its picture, or "ko" when no folder has it, the
// file is no texture, or the name is no plain file name.
struct TexturePreview {
    bool ok = false;
    QImage picture;
};
TexturePreview ShowTexturePreview(const TextureSearch& search, const QString& name,
                                  const UnpackFeedback& feedback = {});

}  // namespace brv
