/*
 * Connects the Qt command-line entry points to the build and OpenStreetMap import code, which work
 * on std::string paths and std::ostream streams. The batch build passes its text to the caller's
 * QTextStreams through a string buffer that empties itself into the target stream on every flush,
 * and the std::ostreams are set to flush after each output operation. What the build prints
 * therefore reaches the console in the order it is written, one piece at a time.
 */
#include "build/batch_command.h"

#include <sstream>

#include "build/batch_build.h"
#include "platform/process_runner.h"
#include "osm/osm_batch.h"
#include "platform/program_folder.h"

namespace brv {

int runBatchBuild(const QString& project, bool copy, QTextStream& out, QTextStream& err)
{
    // Uses the program folder of the running program; the overload below does the work.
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
        // Called on each flush: moves the text gathered so far to the Qt stream, then empties the
        // buffer so the next flush does not send it again.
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
    // unitbuf flushes after every << so sync runs each time and nothing waits in the buffer.
    o << std::unitbuf;
    e << std::unitbuf;
    QProcessRunner runner;
    const int code = buildProjectBatch(options, runner, o, e);
    // Pushes out anything still held before the streams and their buffers go out of scope.
    o.flush();
    e.flush();
    return code;
}

int runBatchImportOsm(const QString& osmFile, const QString& airport, const QString& project,
                      const QString& programFolder, std::optional<Language> language, std::ostream& out,
                      std::ostream& err)
{
    // Only converts the Qt strings; the import function takes the language as its last argument.
    return osm::runBatchImportOsm(osmFile.toStdString(), airport.toStdString(), project.toStdString(),
                                  programFolder.toStdString(), out, err, language);
}

}  // namespace brv
