/*
 * Gives the executable's folder, and files under it, with the host's native separators.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>

#include "project/paths.h"

namespace brv {

QString programFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

bool isShortFolderName(const QString& folder)
{
    return !HasLongPathPart(folder.toStdString());
}

QString programFile(const QString& folder, const QString& relative)
{
    QString rel = relative;
    // Backslashes from Windows-style names become slashes, so QDir treats them as path separators.
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(QDir(folder).filePath(rel));
}

}  // namespace brv
