#pragma once
// Helpers of the end-to-end tests: a program folder of their own under /tmp
// (short names: the designer keeps the 8.3 rule for its folder, and the
// checkout may sit under long folder names) holding copies of the built
// programs and resources, file access, real process runs and a small
// bounds-checked reader of the BGL files the assembler and the linker write.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "support/files.h"
#include "support/project_fixture.h"
#include "support/temp_folder.h"

namespace brv::e2e {

// The whole files of support/files.h, for Qt's strings.
inline QByteArray readAll(const QString& path) { return QByteArray::fromStdString(test::readFileBytes(path.toStdString())); }
inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    return test::writeFileBytes(path.toStdString(), bytes.toStdString());
}

inline bool writeScript(const QString& path, const QByteArray& text)
{
    return writeAll(path, text) &&
           QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup);
}

// Waits for a file that a program started without waiting writes.
inline bool waitForFile(const QString& path, int milliseconds = 15000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds) {
        if (QFileInfo(path).isFile() && QFileInfo(path).size() > 0) {
            QThread::msleep(50);  // let the writer finish its line
            return true;
        }
        QThread::msleep(20);
    }
    return false;
}

// /tmp/bvXXXXXX/prog with the built programs and resource/, plus a project
// folder /tmp/bvXXXXXX/proj.
class ProgramFolder {
public:
    ProgramFolder() : root_(QString::fromStdString(temp_.path()))
    {
        prog_ = root_ + QStringLiteral("/prog");
        proj_ = root_ + QStringLiteral("/proj");
        QDir().mkpath(prog_);
        QDir().mkpath(proj_);
        const QDir built(QStringLiteral(BRENVIK_PROGRAM_DIR));
        for (const char* name : {"morva", "zelkor", "brenvik"}) {
            const QString from = built.filePath(QString::fromLatin1(name));
            if (QFileInfo::exists(from)) {
                QFile::copy(from, prog_ + QLatin1Char('/') + QString::fromLatin1(name));
            }
        }
        for (const char* sub : {"resource", "api"}) {
            const QDir from(built.filePath(QString::fromLatin1(sub)));
            if (!from.exists()) {
                continue;
            }
            QDir().mkpath(prog_ + QLatin1Char('/') + QString::fromLatin1(sub));
            for (const QString& name : from.entryList(QDir::Files)) {
                QFile::copy(from.filePath(name), prog_ + QLatin1Char('/') + QString::fromLatin1(sub) +
                                                     QLatin1Char('/') + name);
            }
        }
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const QString& root() const { return root_; }
    const QString& prog() const { return prog_; }
    const QString& proj() const { return proj_; }
    QString progFile(const QString& name) const { return prog_ + QLatin1Char('/') + name; }
    QString projFile(const QString& name) const { return proj_ + QLatin1Char('/') + name; }
    QString folder(const QString& name) const
    {
        const QString p = root_ + QLatin1Char('/') + name;
        QDir().mkpath(p);
        return p;
    }
    void writeSettings(const Settings& s) const { MajFichierConfig(prog_.toStdString(), s); }
    // A sample project copied into the project folder under a name, with
    // the other files of the samples folder (the files its include section
    // names).
    QString copySample(const QString& sample, const QString& as) const
    {
        return QString::fromStdString(
            test::copySample(proj_.toStdString(), as.toStdString(), test::SampleFiles::WithIncluded, sample.toStdString()));
    }

private:
    test::TempFolder temp_{"bv", test::TempFolder::Place::ShortTmp};
    QString root_, prog_, proj_;
};

struct ProgramRun {
    bool started = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program from an argument vector and waits for it.
inline ProgramRun runProgram(const QString& program, const QStringList& args, const QString& workingDir = {},
                             const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    ProgramRun r;
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setProcessEnvironment(env);
    if (!workingDir.isEmpty()) {
        p.setWorkingDirectory(workingDir);
    }
    p.start();
    if (!p.waitForStarted(30000)) {
        return r;
    }
    r.started = true;
    p.waitForFinished(120000);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// ---- BGL reading (FS5 layout) ----

struct BglSummary {
    QString fault;                       // empty when the file reads cleanly
    std::map<int, int> stationsPerFreq;  // VOR/ILS: frequency index -> index entries
    std::map<int, int> entriesPerSection;  // sections 9, 13, 14, 15, 16: index entries
};

inline BglSummary readBgl(const QByteArray& b)
{
    BglSummary s;
    const auto n = static_cast<std::size_t>(b.size());
    auto in = [&](std::size_t at, std::size_t len) { return at <= n && len <= n - at; };
    auto u8 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(b[static_cast<int>(at)])); };
    auto u16 = [&](std::size_t at) { return u8(at) | (u8(at + 1) << 8); };
    auto s16 = [&](std::size_t at) { return static_cast<int>(static_cast<std::int16_t>(u16(at))); };
    auto u32 = [&](std::size_t at) { return static_cast<std::size_t>(u16(at) | (static_cast<std::uint32_t>(u16(at + 2)) << 16)); };
    if (!in(0, 128)) {
        s.fault = QStringLiteral("shorter than the header");
        return s;
    }
    // Index entries of code 21, 9 bytes each, from `at` until another byte.
    auto countEntries = [&](std::size_t at, int& count) {
        count = 0;
        while (in(at, 1) && u8(at) == 21) {
            if (!in(at, 9)) {
                return false;
            }
            ++count;
            at += 9;
        }
        return in(at, 1);
    };
    const std::size_t vor = u32(18);
    if (vor != 0) {
        const int low = s16(22), high = s16(24);
        if (vor < 128 || high < low) {
            s.fault = QStringLiteral("VOR/ILS section header");
            return s;
        }
        for (int f = low; f <= high; ++f) {
            const std::size_t e = vor + 5 * static_cast<std::size_t>(f - low);
            if (!in(e, 5)) {
                s.fault = QStringLiteral("frequency table past the end");
                return s;
            }
            const std::size_t rel = u32(e + 1);
            if (rel == 0) {
                continue;
            }
            int count = 0;
            if (!countEntries(vor + rel, count)) {
                s.fault = QStringLiteral("frequency index list past the end");
                return s;
            }
            s.stationsPerFreq[f] = count;
        }
    }
    const std::pair<int, std::size_t> sections[] = {{9, 58}, {13, 74}, {14, 78}, {15, 82}, {16, 102}};
    for (const auto& [section, headerOffset] : sections) {
        const std::size_t off = u32(headerOffset);
        if (off == 0) {
            continue;
        }
        int count = 0;
        if (off < 128 || !countEntries(off, count)) {
            s.fault = QStringLiteral("section %1 index").arg(section);
            return s;
        }
        s.entriesPerSection[section] = count;
    }
    return s;
}

// Frequency index of a frequency in MHz (108.00 + 0.05 per step).
inline int freqIndex(double mhz)
{
    return static_cast<int>((mhz - 108.0) / 0.05 + 0.5);
}

}  // namespace brv::e2e
