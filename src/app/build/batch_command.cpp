#include "build/batch_command.h"

#include <sstream>

#include "build/batch_build.h"
#include "build/process_runner.h"
#include "platform/program_folder.h"

namespace brv {

BatchBuildRequest parseBatchBuild(const QStringList& arguments)
{
    BatchBuildRequest r;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--copy")) {
            r.copy = true;
        } else if (a == QLatin1String("--build")) {
            r.requested = true;
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--"))) {
                r.error = QStringLiteral("--build needs a project file");
                return r;
            }
            r.project = arguments[++i];
        }
    }
    if (r.copy && !r.requested) {
        r.requested = true;
        r.error = QStringLiteral("--copy goes with --build PROJECT.brv");
    }
    return r;
}

QString batchBuildUsage()
{
    return QStringLiteral(
        "  --build PROJECT.brv   generate the source, run the assembler and print its status\n"
        "                        (exit code 0 when it is OK, 1 otherwise), without a window\n"
        "  --copy                with --build: copy the BGL files into the scenery folder\n");
}

int runBatchBuild(const QString& project, bool copy, QTextStream& out, QTextStream& err)
{
    return runBatchBuild(project, copy, programFolder(), out, err);
}

int runBatchBuild(const QString& project, bool copy, const QString& programFolder, QTextStream& out,
                  QTextStream& err)
{
    BatchBuildOptions options;
    options.projectPath = project.toStdString();
    options.programFolder = programFolder.toStdString();
    options.copy = copy;
    options.driveRoot = simulatorDriveRoot().toStdString();

    // The assembler prints to the console as well: what the designer prints
    // goes out line by line in its turn.
    struct Forward : std::stringbuf {
        explicit Forward(QTextStream& s) : stream(s) {}
        int sync() override
        {
            stream << QString::fromStdString(str());
            stream.flush();
            str(std::string());
            return 0;
        }
        QTextStream& stream;
    };
    Forward outBuf(out), errBuf(err);
    std::ostream o(&outBuf), e(&errBuf);
    o << std::unitbuf;
    e << std::unitbuf;
    QProcessRunner runner;
    const int code = buildProjectBatch(options, runner, o, e);
    o.flush();
    e.flush();
    return code;
}

}  // namespace brv
