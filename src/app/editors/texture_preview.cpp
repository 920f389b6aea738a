/*
 * Turns simulator texture files into pictures and looks a named texture up in the texture folders
 * of the settings. loadTextureFile sorts a file by its size alone: a raw one is read whole, and a
 * packed one is first unpacked into a temporary file in the program folder and read back. Either
 * way showRaw puts the texture bitmap header before the bytes, writes the result as the BMP
 * temporary file and decodes that file into a QImage. ShowTexturePreview tries each folder in
 * order, passes over folders where the file can't be read, and stops at the first one that yields
 * a picture or a file that is no texture.
 */
#include "editors/texture_preview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/process_runner.h"
#include "platform/program_folder.h"
#include "project/paths.h"
#include "settings/settings.h"
#include "shell/main_window.h"
#include "texture/bmp.h"
#include "texture/texture.h"

namespace brv {

namespace {

// Folders are joined to names as plain strings, so each is kept ending in '/': "a/b" becomes
// "a/b/", while "a/b/" stays as it is.
QString withSeparator(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

// A folder setting as a folder of this host; a relative one is taken from
// the program folder, as the designer works from there.
QString hostFolder(const std::string& setting, const QString& programFolder)
{
    // hostFolderOf maps the setting onto this host through the simulator drive root.
    // absoluteFilePath keeps an absolute result and joins a relative one to the program folder,
    // and cleanPath then folds away any "." and "..".
    const QString host = QString::fromStdString(hostFolderOf(setting, simulatorDriveRoot().toStdString()));
    return withSeparator(QDir::cleanPath(QDir(programFolder).absoluteFilePath(host)));
}

bool readWholeFile(const QString& path, qint64 limit, QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    // At most `limit` bytes are read. Callers pass one more than the size they expect, so a file
    // that grew shows up as too long instead of being cut short.
    bytes = f.read(limit);
    // A short read with no error still counts as success; each caller checks the size itself.
    return f.error() == QFileDevice::NoError;
}

QImage toImage(const RgbPicture& p)
{
    QImage image(p.width, p.height, QImage::Format_RGB32);
    // Pixels are stored row after row, so pixel (x, y) is at y * width + x; for example (3, 2) in
    // a 256-wide picture is index 515. The index is built in size_t so that large products can't
    // overflow int.
    for (int y = 0; y < p.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < p.width; ++x) {
            line[x] = p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)];
        }
    }
    return image;
}

// The raw bytes as a BMP file in "tempbmp.$$$", and the picture read back
// from it.
TextureLoadResult showRaw(const QByteArray& raw, const QString& programFolder, const std::string& header)
{
    TextureLoadResult r;
    const std::string bmp = textureBmp(header, std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())));
    const QString bmpPath = programFile(programFolder, QString::fromLatin1(kTextureBmpFile));
    // The BMP is written to disk before it is decoded, because that file is what the viewer's
    // Create BMP button later copies.
    if (!WriteFileAtomic(QFile::encodeName(bmpPath).toStdString(), bmp)) {
        r.status = TextureLoad::FileError;
        return r;
    }
    QByteArray written;
    // The file is read back with a limit one byte above the size just written, so decodeBmp gets
    // exactly what is on disk.
    if (!readWholeFile(bmpPath, static_cast<qint64>(bmp.size()) + 1, written)) {
        r.status = TextureLoad::FileError;
        return r;
    }
    const auto picture = decodeBmp(std::string_view(written.constData(), static_cast<std::size_t>(written.size())));
    if (!picture) {
        // The header of the resource folder describes no picture.
        r.status = TextureLoad::FileError;
        return r;
    }
    r.status = TextureLoad::Shown;
    r.picture = toImage(*picture);
    return r;
}

// The file of the folder whose name is `name` without regard to case (the
// simulator's files come from a system that ignores case); `name` itself
// when there is none.
QString fileWithoutCase(const QString& folder, const QString& name)
{
    // The exact name is tried first, so the folder is listed only when the case on disk differs.
    const QString exact = folder + name;
    if (QFileInfo::exists(exact)) {
        return exact;
    }
    const QDir dir(folder);
    // Hidden and system files are listed as well, and the first case-insensitive match in the
    // listing wins.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return folder + entry;
        }
    }
    return exact;
}

}  // namespace

QStringList textureFolders(const Settings& settings, const QString& programFolder)
{
    QStringList folders;
    // Two settings can lead to the same folder, so each folder is kept only once and in the order
    // of its first appearance.
    auto add = [&folders](const QString& f) {
        if (!folders.contains(f)) {
            folders << f;
        }
    };
    add(withSeparator(QDir::cleanPath(hostFolder(settings.fsSceneryPath, programFolder) + QStringLiteral("texture"))));
    const QString fs = hostFolder(settings.fsPath, programFolder);
    // "../texture" from the simulator folder is the texture folder beside it. For example "C:/FS/"
    // gives "C:/FS/../texture", which cleanPath turns into "C:/texture/".
    add(withSeparator(QDir::cleanPath(fs + QStringLiteral("../texture"))));
    add(withSeparator(QDir::cleanPath(fs + QStringLiteral("texture"))));
    return folders;
}

TextureSearch textureSearch(const Form1& window)
{
    return {textureFolders(window.settings(), window.programFolder()), window.workFolder(), window.textureHeader()};
}

TextureLoadResult loadTextureFile(const QString& path, const QString& programFolder, const std::string& header,
                                  const UnpackFeedback& feedback)
{
    TextureLoadResult r;
    const QFileInfo info(path);
    // A missing, non-regular or unreadable path is a FileError, which lets ShowTexturePreview go
    // on to its next folder.
    if (!info.isFile() || !info.isReadable()) {
        r.status = TextureLoad::FileError;
        return r;
    }
    // The kind comes from the size alone, before any byte is read.
    switch (textureFileKind(static_cast<std::uint64_t>(info.size()))) {
    case TextureFileKind::TooLong:
        r.status = TextureLoad::Invalid;
        return r;
    case TextureFileKind::Raw: {
        QByteArray raw;
        if (!readWholeFile(path, static_cast<qint64>(kRawTextureSize) + 1, raw)) {
            r.status = TextureLoad::FileError;
            return r;
        }
        // The size was classed as raw a moment ago, so any other length here means the file
        // changed between the two reads.
        if (raw.size() != static_cast<qsizetype>(kRawTextureSize)) {
            // It changed under our feet.
            r.status = TextureLoad::Invalid;
            return r;
        }
        return showRaw(raw, programFolder, header);
    }
    case TextureFileKind::Packed:
        break;
    }
    const QString unpacked = programFile(programFolder, QString::fromLatin1(kUnpackedTextureFile));
    // Each feedback callback is optional and is called only when it is set.
    if (feedback.begin) {
        feedback.begin();
    }
    const UnpackFileStatus status = unpackTextureFile(QFile::encodeName(path).toStdString(),
                                                      QFile::encodeName(unpacked).toStdString(), feedback.progress);
    // end runs whatever the unpacking returned, so whatever begin set up (for example a busy
    // pointer) is always undone.
    if (feedback.end) {
        feedback.end();
    }
    // Corrupt packed data makes the file Invalid, which ends the folder search. Any other failed
    // status is a FileError, and the search moves on to the next folder.
    if (status == UnpackFileStatus::DecodeError) {
        r.status = TextureLoad::Invalid;
        return r;
    }
    if (status != UnpackFileStatus::Ok) {
        r.status = TextureLoad::FileError;
        return r;
    }
    QByteArray raw;
    if (!readWholeFile(unpacked, static_cast<qint64>(kRawTextureSize) + 1, raw)) {
        r.status = TextureLoad::FileError;
        return r;
    }
    if (raw.size() != static_cast<qsizetype>(kRawTextureSize)) {
        // Decoded, but not into one whole texture.
        r.status = TextureLoad::Invalid;
        return r;
    }
    return showRaw(raw, programFolder, header);
}

TexturePreview ShowTexturePreview(const TextureSearch& search, const QString& name, const UnpackFeedback& feedback)
{
    TexturePreview preview;
    // A texture is a file of the texture folders: a name that reaches
    // elsewhere is none.
    const QString n = name.trimmed();
    // A name holding a separator or drive colon, or naming the folder itself or its parent, is
    // refused before any folder is touched.
    if (n.isEmpty() || n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || n.contains(QLatin1Char(':')) ||
        n == QLatin1String(".") || n == QLatin1String("..")) {
        return preview;
    }
    for (const QString& folder : search.folders) {
        const TextureLoadResult r = loadTextureFile(fileWithoutCase(folder, n), search.programFolder, search.header, feedback);
        // Only a FileError moves on to the next folder. A file that is found but is no texture
        // ends the search with ok false.
        if (r.status == TextureLoad::FileError) {
            continue;
        }
        preview.ok = r.status == TextureLoad::Shown;
        preview.picture = r.picture;
        return preview;
    }
    // No folder had a readable file: ok stays false and the picture stays empty.
    return preview;
}

}  // namespace brv
