// The macro files of the program folder's api/ against the object
// catalogue: a project placing every catalogue object once builds without a
// warning, each object's Macro line naming the object's own file and the
// BGL holding the areas of that file; every file, given the parameters of its generated
// Macro line, assembles cleanly; every file opens with the size header the
// map reads; and the sample airport builds without a warning.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTextStream>
#include <map>
#include <set>

#include "build/batch_command.h"
#include "build/build.h"
#include "catalogue/catalogue.h"
#include "catalogue/macro_file.h"
#include "e2e_util.h"

namespace brv {
namespace {

using e2e::ProgramFolder;
using e2e::readAll;

Settings settingsWithScenery(const QString& scenery)
{
    Settings s;
    ResetSettings(s);
    s.fsSceneryPath = (scenery + QLatin1Char('/')).toStdString();
    return s;
}

int batchBuild(const ProgramFolder& pf, const QString& project, QString* out)
{
    QString o, e;
    QTextStream os(&o), es(&e);
    const int code = runBatchBuild(project, false, pf.prog(), os, es);
    os.flush();
    es.flush();
    *out = o + e;
    return code;
}

Catalogue loadCatalogue(const ProgramFolder& pf)
{
    Catalogue cat;
    std::string error;
    EXPECT_TRUE(cat.BuildCatalogueFromFile(pf.progFile(QStringLiteral("resource/objects.dat")).toStdString(),
                                           Language::English, &error))
        << error;
    return cat;
}

std::vector<const CatalogueRow*> macroRows(const Catalogue& cat)
{
    std::vector<const CatalogueRow*> rows;
    for (const CatalogueRow& r : cat.rows()) {
        if (r.kind == 2) rows.push_back(&r);
    }
    return rows;
}

// The name the generated source gives a catalogue macro's file: its key
// without "&" (&CHEMINEE1 and &CHEMINEE2 shortened to CHEMINE1, CHEMINE2).
QString sourceFileName(const std::string& key)
{
    QString k = QString::fromStdString(key).toUpper().mid(1);
    if (k.startsWith(QLatin1String("CHEMINE"))) k = QStringLiteral("CHEMINE") + k.right(1);
    return k + QStringLiteral(".API");
}

// A field value of the kind its label asks for.
QString fieldValue(const std::string& label)
{
    if (label.empty()) return {};
    if (label[0] == '&') return QStringLiteral("0F");
    if (label.rfind("Opened door", 0) == 0) return QStringLiteral("O");
    if (label.rfind("Altitude", 0) == 0) return QStringLiteral("450");
    if (label.rfind("Runway ID", 0) == 0) return QStringLiteral("9");
    return {};  // tree edges and bridges take their default sizes
}

// A project with one 3D object per catalogue macro, in a grid around the
// reference point, each with another heading.
QByteArray everyObjectProject(const std::vector<const CatalogueRow*>& rows)
{
    QByteArray t =
        "; every.brv\r\n \r\n"
        "GENERAL\r\n-ECHELLE =  1 CM\r\n-AUTEUR =  Tester\r\n-RANGE =  30 KM\r\n \r\n"
        "REFERENCE\r\n-LATITUDE =  N 46 D 12 M 30 S\r\n-LONGITUDE =  E 6 D 8 M 15 S\r\n \r\n"
        "SCENE\r\n-NOM =  Every_object\r\n-ALTITUDE =  420 M\r\n-CORMAG =  0 D\r\n-PAYSAGE =  NO 1 0.25\r\n \r\n";
    int i = 0;
    for (const CatalogueRow* r : rows) {
        ++i;
        QStringList fields;
        for (const std::string& label : r->labelsEn) fields << fieldValue(label);
        while (!fields.isEmpty() && fields.last().isEmpty()) fields.removeLast();
        for (QString& f : fields)
            if (f.isEmpty()) f = QStringLiteral("00");
        t += "POLY3D " + QByteArray::number(i) + "\r\n";
        t += "-POSX =  " + QByteArray::number((i % 13) * 5000 - 30000) + "\r\n";
        t += "-POSY =  " + QByteArray::number((i / 13) * 5000 - 30000) + "\r\n";
        t += "-TYPE =  " + QByteArray::fromStdString(r->key) + "\r\n";
        t += "-LONGUEUR = \r\n-LARGEUR = \r\n-HAUTEUR =      \r\n-TAILLE =  1\r\n";
        t += "-ORIENTATION =  " + QByteArray::number((i * 37) % 360) + "\r\n";
        t += "-COULEUR =  " + fields.join(QLatin1Char(' ')).toLatin1() + " \r\n";
        t += "-RANGE =  " + QByteArray(i % 2 ? "20" : "5") + " KM\r\n";
        t += "-ALTITUDE =  0 M\r\n-DETAIL =  " + QByteArray(i % 3 ? "NORMAL" : "DENSE") + "\r\n";
        t += "-COMMENT =  Object_" + QByteArray::number(i) + "\r\n \r\n";
    }
    return t + "FIN\r\n";
}

// The static scenery records (section 9) of a BGL, each as its bytes.
std::multiset<QByteArray> staticRecords(const QByteArray& b, QString* fault)
{
    std::multiset<QByteArray> records;
    const auto n = static_cast<std::size_t>(b.size());
    auto in = [&](std::size_t at, std::size_t len) { return at <= n && len <= n - at; };
    auto u8 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(b[static_cast<int>(at)])); };
    auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(u8(at) | (u8(at + 1) << 8)); };
    auto u32 = [&](std::size_t at) {
        return static_cast<std::size_t>(u8(at) | (u8(at + 1) << 8) | (u8(at + 2) << 16) |
                                        (static_cast<std::uint32_t>(u8(at + 3)) << 24));
    };
    if (!in(0, 128)) {
        *fault = QStringLiteral("shorter than the header");
        return records;
    }
    const std::size_t section = u32(58);
    if (section == 0) return records;
    for (std::size_t e = section; in(e, 1) && u8(e) == 21; e += 9) {
        if (!in(e, 9)) {
            *fault = QStringLiteral("index entry past the end");
            return records;
        }
        // Each entry leads to a list of areas ended by a 0 byte: type, lat,
        // lon, range, u16 length (the 12-byte head included), opcodes.
        for (std::size_t rec = section + u32(e + 5); in(rec, 1) && u8(rec) != 0;) {
            if (!in(rec, 12) || u16(rec + 10) < 12 || !in(rec, u16(rec + 10))) {
                *fault = QStringLiteral("record past the end");
                return records;
            }
            records.insert(b.mid(static_cast<int>(rec), static_cast<int>(u16(rec + 10))));
            rec += u16(rec + 10);
        }
    }
    return records;
}

// The log lines before the status line (warnings and errors).
QStringList logMessages(const QByteArray& log)
{
    QStringList lines = QString::fromLatin1(log).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!lines.isEmpty()) lines.removeLast();
    return lines;
}

// A file of `dir` whose name equals `name` without regard to case.
QString findFile(const QDir& dir, const QString& name)
{
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    return {};
}

// The words of a generated Macro line between its parentheses.
QStringList macroWords(const QString& line)
{
    const int open = line.indexOf(QLatin1Char('('));
    const int close = line.lastIndexOf(QLatin1Char(')'));
    return line.mid(open + 1, close - open - 1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// "%n" (all the digits after "%") replaced by the n-th parameter.
QString expand(const QString& text, const QStringList& params, QStringList* missing)
{
    static const QRegularExpression ref(QStringLiteral("%(\\d+)"));
    QString out;
    int at = 0;
    for (auto it = ref.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        const int n = m.captured(1).toInt();
        if (n >= 1 && n <= params.size()) {
            out += params[n - 1];
        } else {
            *missing << m.captured(0);
        }
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

TEST(CatalogueBuild, EveryCatalogueObjectIsPlacedWithItsOwnMacroFileAndAClearLog)
{
    ProgramFolder pf;
    pf.writeSettings(settingsWithScenery(pf.folder(QStringLiteral("scenery"))));
    const Catalogue cat = loadCatalogue(pf);
    ASSERT_TRUE(cat.built());
    const std::vector<const CatalogueRow*> rows = macroRows(cat);
    ASSERT_EQ(rows.size(), 152u);

    const QString project = pf.projFile(QStringLiteral("every.brv"));
    ASSERT_TRUE(e2e::writeAll(project, everyObjectProject(rows)));
    QString out;
    ASSERT_EQ(batchBuild(pf, project, &out), 0) << out.toStdString();

    const QByteArray log = readAll(pf.progFile(QStringLiteral("mrverror.log")));
    EXPECT_EQ(logStatus(lastLogField(log.toStdString()).value_or("")), "OK") << log.toStdString();
    EXPECT_TRUE(logMessages(log).isEmpty()) << log.toStdString();

    // One Macro line per object, each naming the file found for its key.
    const QStringList source = QString::fromLatin1(readAll(project.left(project.size() - 4) + QStringLiteral(".mrv"))).split(QLatin1Char('\n'));
    QString header;
    QStringList macroLines;
    std::multiset<QString> got, want;
    for (const QString& raw : source) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("Header("))) header = line;
        if (!line.startsWith(QLatin1String("Macro("))) continue;
        macroLines << line;
        QStringList words = macroWords(line);
        got.insert(QFileInfo(words.first().replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName().toLower());
    }
    for (const CatalogueRow* r : rows) want.insert(sourceFileName(r->key).toLower());
    EXPECT_EQ(macroLines.size(), static_cast<int>(rows.size()));
    EXPECT_EQ(got, want);

    // The BGL holds each object's own areas: every Macro line assembled
    // alone gives records found in the project's BGL, and together they
    // are all of its static scenery.
    QString fault;
    std::multiset<QByteArray> placed = staticRecords(readAll(pf.projFile(QStringLiteral("every.bgl"))), &fault);
    ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
    for (const QString& line : macroLines) {
        const QString one = pf.projFile(QStringLiteral("one.mrv"));
        ASSERT_TRUE(e2e::writeAll(one, (header + QStringLiteral("\r\n") + line + QStringLiteral("\r\n")).toLatin1()));
        const e2e::ProgramRun run = e2e::runProgram(pf.progFile(QStringLiteral("morva")), {one, pf.projFile(QStringLiteral("one.bgl"))}, pf.proj());
        ASSERT_EQ(run.exitCode, 0) << line.toStdString();
        const std::multiset<QByteArray> own = staticRecords(readAll(pf.projFile(QStringLiteral("one.bgl"))), &fault);
        ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
        EXPECT_FALSE(own.empty()) << line.toStdString();
        for (const QByteArray& rec : own) {
            auto it = placed.find(rec);
            ASSERT_NE(it, placed.end()) << "the areas of " << line.toStdString() << " are missing from the BGL";
            placed.erase(it);
        }
    }
    EXPECT_TRUE(placed.empty()) << placed.size() << " areas of the BGL come from no Macro line";
}

// Each Macro line of the generated source, with its macro file's text put
// in its place and the file's "%n" replaced by the line's parameters, makes
// a source that the assembler takes without a word.
TEST(CatalogueBuild, EveryMacroFileAssemblesWithTheParametersOfItsGeneratedLine)
{
    ProgramFolder pf;
    pf.writeSettings(settingsWithScenery(pf.folder(QStringLiteral("scenery"))));
    const Catalogue cat = loadCatalogue(pf);
    ASSERT_TRUE(cat.built());
    const QString project = pf.projFile(QStringLiteral("every.brv"));
    ASSERT_TRUE(e2e::writeAll(project, everyObjectProject(macroRows(cat))));
    QString out;
    ASSERT_EQ(batchBuild(pf, project, &out), 0) << out.toStdString();

    const QDir api(pf.progFile(QStringLiteral("api")));
    QString expanded;
    int macros = 0;
    const QStringList source = QString::fromLatin1(readAll(pf.projFile(QStringLiteral("every.mrv")))).split(QLatin1Char('\n'));
    for (const QString& raw : source) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("Header("))) expanded += line + QStringLiteral("\r\n");
        if (!line.startsWith(QLatin1String("Macro("))) continue;
        QStringList words = macroWords(line);
        ASSERT_FALSE(words.isEmpty());
        const QString name = QFileInfo(words.takeFirst().replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        const QString file = findFile(api, name);
        ASSERT_FALSE(file.isEmpty()) << name.toStdString();
        QStringList missing;
        expanded += QStringLiteral("; ") + name + QStringLiteral("\r\n") +
                    expand(QString::fromLatin1(readAll(file)), words, &missing) + QStringLiteral("\r\n");
        EXPECT_TRUE(missing.isEmpty()) << name.toStdString() << " uses " << missing.join(QLatin1Char(' ')).toStdString();
        ++macros;
    }
    EXPECT_EQ(macros, 152);

    const QString src = pf.projFile(QStringLiteral("expanded.mrv"));
    ASSERT_TRUE(e2e::writeAll(src, expanded.toLatin1()));
    const e2e::ProgramRun r = e2e::runProgram(pf.progFile(QStringLiteral("morva")),
                                              {src, pf.projFile(QStringLiteral("expanded.bgl")), QStringLiteral("-l")},
                                              pf.proj());
    ASSERT_TRUE(r.started);
    const QByteArray log = readAll(pf.progFile(QStringLiteral("mrverror.log")));
    EXPECT_EQ(r.exitCode, 0) << log.toStdString();
    EXPECT_TRUE(logMessages(log).isEmpty()) << log.toStdString();
}

// The size header gives the map the catalogue's footprint: length along X,
// width along Z, as wide as the catalogue row (bridges and tree edges, whose
// size comes from their fields, at their default size).
TEST(CatalogueBuild, EveryMacroFileOpensWithTheSizeHeaderOfItsRow)
{
    ProgramFolder pf;
    const Catalogue cat = loadCatalogue(pf);
    ASSERT_TRUE(cat.built());
    const QDir api(pf.progFile(QStringLiteral("api")));
    for (const CatalogueRow* r : macroRows(cat)) {
        for (const QString& name : {QString::fromStdString(r->file), sourceFileName(r->key)}) {
            const QString path = findFile(api, name);
            ASSERT_FALSE(path.isEmpty()) << name.toStdString();
            MacroOutline outline;
            const MacroScan scan = ScanMacroText(readAll(path).toStdString(), 1.0f, outline);
            EXPECT_TRUE(scan.sizeHeader) << name.toStdString();
            const QString key = QString::fromStdString(r->key).toUpper();
            double length = r->length, width = r->width;
            if (key.startsWith(QLatin1String("&BRIDGE")) && width == 0) width = 20;
            if (key.startsWith(QLatin1String("&LIS"))) length = 200, width = 20;
            if (length == 0) continue;  // the airliners: no size in the catalogue
            EXPECT_EQ(outline.x[3], static_cast<int>(length / 2)) << name.toStdString();
            EXPECT_EQ(outline.z[3], static_cast<int>(width / 2)) << name.toStdString();
        }
    }
    // The models the runway and navaid sections call are there too.
    for (const char* name : {"brnvkati.api", "brnvkvor.api", "papi02.api", "tvasi.api"})
        EXPECT_FALSE(findFile(api, QString::fromLatin1(name)).isEmpty()) << name;
    // Every name keeps the 8.3 rule.
    for (const QString& f : api.entryList(QDir::Files))
        EXPECT_LE(f.indexOf(QLatin1Char('.')), 8) << f.toStdString();
}

TEST(CatalogueBuild, TheSampleAirportBuildsWithoutAWarning)
{
    ProgramFolder pf;
    pf.writeSettings(settingsWithScenery(pf.folder(QStringLiteral("scenery"))));
    const QString project = pf.copySample(QStringLiteral("demo.brv"), QStringLiteral("demo.brv"));
    QString out;
    ASSERT_EQ(batchBuild(pf, project, &out), 0) << out.toStdString();
    const QByteArray log = readAll(pf.progFile(QStringLiteral("mrverror.log")));
    EXPECT_EQ(logStatus(lastLogField(log.toStdString()).value_or("")), "OK") << log.toStdString();
    EXPECT_TRUE(logMessages(log).isEmpty()) << log.toStdString();
}

}  // namespace
}  // namespace brv
