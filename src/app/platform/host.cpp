/*
 * Looks up where a Windows drive letter lies on this host, and the wine executable, using the
 * environment, the file system and the executable search path.
 */
#include "platform/host.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace brv {

QString simulatorDriveRoot()
{
    const QString prefix = QProcessEnvironment::systemEnvironment().value(QStringLiteral("WINEPREFIX"));
    // An unset WINEPREFIX leaves an empty first entry, which the loop skips.
    const QStringList candidates = {
        prefix.isEmpty() ? QString() : QDir(prefix).filePath(QStringLiteral("drive_c")),
        QDir::home().filePath(QStringLiteral(".wine/drive_c")),
    };
    for (const QString& c : candidates) {
        if (!c.isEmpty() && QFileInfo(c).isDir()) {
            return c;
        }
    }
    return QDir::homePath();
}

QString wineProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("wine"));
}

}  // namespace brv
