/*
 * Builds the linker command that merges BGL files and runs it from a dialog. mergeResultName turns
 * the typed text into a short name ending in .bgl, and linkerCommand splits the switch settings
 * into words and adds the output path and then the input paths. frmOutBg::link checks the
 * selection and the name, runs that command through the Launcher, keeps it as lastCommand_, and
 * reports a start failure, success or link errors, adding the filtered lines of the linker's
 * output. Choices in the drive and folder lists go through openFolder, which keeps the three lists
 * in step.
 */
#include "build/bgl_merge.h"

#include <QDir>
#include <QRegularExpression>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/process_runner.h"
#include "platform/pointer.h"
#include "project/paths.h"
#include "kit/folder_lists.h"

namespace brv {

// Only the part before the first dot counts and any typed extension is dropped: "Field.txt" gives
// "Field.bgl", "a.b.c" gives "a.bgl", ".bgl" has an empty base and is Invalid.
MergeResultName mergeResultName(const QString& typed)
{
    MergeResultName r;
    const int dot = typed.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? typed : typed.left(dot);
    // The result goes into the chosen folder: a name that points elsewhere
    // is no file name.
    if (base.isEmpty() || base.contains(QLatin1Char('/')) || base.contains(QLatin1Char('\\')) ||
        base.contains(QLatin1Char(':'))) {
        r.fault = MergeResultName::Fault::Invalid;
        return r;
    }
    // The limit applies to the base alone: "abcdefgh" gives "abcdefgh.bgl", while "abcdefghi" is
    // TooLong.
    if (base.size() > 8) {
        r.fault = MergeResultName::Fault::TooLong;
        return r;
    }
    r.name = base + QStringLiteral(".bgl");
    return r;
}

std::string linkerProgram(const std::string& programFolder)
{
#if defined(_WIN32)
    return JoinPath(programFolder, "zelkor.exe");
#else
    return JoinPath(programFolder, "zelkor");
#endif
}

ProgramCall linkerCommand(const std::string& programFolder, const std::array<std::string, 3>& switches,
                          const std::string& folder, const std::string& resultName,
                          const std::vector<std::string>& inputs)
{
    ProgramCall proc;
    proc.program = linkerProgram(programFolder);
    // Splits each setting on spaces and tabs, without any quoting: "-o  -e" adds "-o" and "-e",
    // and a blank or empty setting adds nothing.
    for (const std::string& setting : switches) {
        std::string word;
        for (char c : setting) {
            if (c == ' ' || c == '\t') {
                if (!word.empty()) {
                    proc.args.push_back(word);
                }
                word.clear();
            } else {
                word += c;
            }
        }
        if (!word.empty()) {
            proc.args.push_back(word);
        }
    }
    // The output path comes before the inputs, and each name is joined to the folder, so the
    // command does not depend on the working directory.
    proc.args.push_back(JoinPath(folder, resultName));
    for (const std::string& input : inputs) {
        proc.args.push_back(JoinPath(folder, input));
    }
    proc.workingDir = folder;
    return proc;
}

frmOutBg::frmOutBg(Language language, Prompter& prompter, HelpService* help, Launcher& launcher,
                   const QString& programFolder, const std::array<std::string, 3>& switches, QWidget* parent)
    : DesignerDialog(language, prompter, help, kHelpTopic, parent),
      launcher_(launcher),
      programFolder_(programFolder),
      switches_(switches)
{
    setObjectName(QStringLiteral("frmOutBg"));
    build();
    applyTexts();
}

void frmOutBg::build()
{
    FrameFiles = new QGroupBox(this);
    FrameFiles->setObjectName(QStringLiteral("FrameFiles"));
    Drive1 = new DriveList(FrameFiles);
    Dir1 = new FolderList(FrameFiles);
    Dir1->setMinimumSize(200, 220);
    File1 = new FileList(true, FrameFiles);
    File1->setMinimumSize(170, 220);
    File1->setPatterns({QStringLiteral("*.bgl")});
    auto* filesLayout = new QHBoxLayout(FrameFiles);
    auto* left = new QVBoxLayout;
    left->addWidget(Drive1);
    left->addWidget(Dir1, 1);
    filesLayout->addLayout(left);
    filesLayout->addWidget(File1);

    FrameResult = new QGroupBox(this);
    FrameResult->setObjectName(QStringLiteral("FrameResult"));
    TextResult = new QLineEdit(FrameResult);
    TextResult->setObjectName(QStringLiteral("TextResult"));
    // 12 characters hold an 8-character base, a dot and a 3-character extension.
    TextResult->setMaxLength(12);
    TextResult->setFixedWidth(120);
    selectOnFocus(TextResult);
    CommandLink = new QPushButton(FrameResult);
    CommandLink->setObjectName(QStringLiteral("CommandLink"));
    auto* resultLayout = new QHBoxLayout(FrameResult);
    resultLayout->addWidget(TextResult);
    resultLayout->addWidget(CommandLink);
    resultLayout->addStretch(1);

    CommandClose = new QPushButton(this);
    CommandClose->setObjectName(QStringLiteral("CommandClose"));
    // Enter closes the dialog until the result name is edited (see the textEdited connection
    // below).
    CommandClose->setDefault(true);
    CommandHelp = new QPushButton(this);
    CommandHelp->setObjectName(QStringLiteral("CommandHelp"));
    // Keeps Help from taking Enter when it has the focus.
    CommandHelp->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FrameResult, 1);
    auto* side = new QVBoxLayout;
    side->addStretch(1);
    side->addWidget(CommandClose);
    side->addWidget(CommandHelp);
    buttons->addLayout(side);

    auto* all = new QVBoxLayout(this);
    all->addWidget(FrameFiles, 1);
    all->addLayout(buttons);

    // A new drive resets the folder tree to its root before the lists move there.
    connect(Drive1, &DriveList::driveChosen, this, [this](const QString& root) {
        Dir1->setRoot(root);
        openFolder(root);
    });
    connect(Dir1, &FolderList::pathChosen, this, [this](const QString& path) { openFolder(path); });
    // Once a name has been typed, Enter starts the link rather than closing; load puts Close back
    // as the default.
    connect(TextResult, &QLineEdit::textEdited, this, [this] {
        CommandClose->setDefault(false);
        CommandLink->setDefault(true);
    });
    connect(CommandLink, &QPushButton::clicked, this, [this] { link(); });
    connect(CommandClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(CommandHelp, &QPushButton::clicked, this, &DesignerDialog::showHelp);
}

void frmOutBg::applyTexts()
{
    setWindowTitle(text("BGL files link (Zelkor)", "Fusion de fichiers BGL (Zelkor)"));
    FrameFiles->setTitle(text("Files to be linked", "Fichiers \xc3\xa0 fusionner"));
    FrameResult->setTitle(text("Result file", "Fichier r\xc3\xa9sultat"));
    CommandLink->setText(text("&Link", "&Fusion"));
    CommandClose->setText(text("&Close", "&Fermer"));
    CommandHelp->setText(text("&Help", "A&ide"));
    Drive1->setAccessibleName(text("Drive", "Lecteur"));
    Dir1->setAccessibleName(text("Folder", "Dossier"));
    File1->setAccessibleName(text("Files to be linked", "Fichiers \xc3\xa0 fusionner"));
    TextResult->setAccessibleName(text("Result file", "Fichier r\xc3\xa9sultat"));
}

void frmOutBg::load(const QString& folder)
{
    // openFolder is the test: when the folder cannot be shown, showFolderOrFallback moves the
    // lists elsewhere.
    showFolderOrFallback(Drive1, Dir1, folder, [this](const QString& f) { return openFolder(f); });
    TextResult->clear();
    CommandLink->setDefault(false);
    CommandClose->setDefault(true);
}

bool frmOutBg::openFolder(const QString& folder)
{
    // The folder list is moved first; only when it succeeds do the drive and file lists follow, so
    // a failure leaves all three where they were.
    if (!Dir1->setPath(folder)) {
        return false;
    }
    // Follows the path as the folder list holds it, not the argument as given.
    Drive1->setDrive(Dir1->path());
    File1->setFolder(Dir1->path());
    return true;
}

QString frmOutBg::folder() const
{
    return Dir1->path();
}

bool frmOutBg::selectFile(const QString& name)
{
    return File1->selectName(name);
}

QStringList frmOutBg::listedFiles() const
{
    return File1->fileNames();
}

QStringList frmOutBg::selectedFiles() const
{
    return File1->selectedNames();
}

void frmOutBg::setResultName(const QString& name)
{
    TextResult->setText(name);
}

QString frmOutBg::resultName() const
{
    return TextResult->text();
}

namespace {

// The lines of the linker's output that say what went wrong: its banner, its
// progress lines and its closing summary are left out. At most 20 lines,
// each after a line break, so that the text follows the dialog's own.
QString zelkorErrorText(const QByteArray& output)
{
    // Lines that match this pattern are progress lines and are dropped, along with the banner (the
    // line containing " vers. ") and the closing "Link errors detected".
    static const QRegularExpression progress(QStringLiteral("^(linking -> |\\d\\d\\.\\d\\d +-> |max entry count = )"));
    QStringList lines;
    int more = 0;
    // Splitting on runs of CR and LF keeps CRLF pairs from giving empty pieces; any empty lines
    // left are skipped below.
    for (QString line : QString::fromLocal8Bit(output).split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
        // Removes bell characters (code 7) from the output text.
        line.remove(QChar(7));
        line = line.trimmed();
        if (line.isEmpty() || line.contains(QLatin1String(" vers. ")) || progress.match(line).hasMatch() ||
            line == QLatin1String("Link errors detected")) {
            continue;
        }
        // Example: 25 kept lines give the first 20 followed by "(+5)".
        if (lines.size() < 20) {
            lines << line;
        } else {
            ++more;
        }
    }
    if (more > 0) {
        lines << QStringLiteral("(+%1)").arg(more);
    }
    // The leading blank line sets the list apart from the warning text it is appended to; nothing
    // is added when no line was kept.
    return lines.isEmpty() ? QString() : QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}

}  // namespace

bool frmOutBg::link()
{
    // Each early return below puts the normal pointer back before its message, so the busy pointer
    // does not outlast the check.
    BusyPointer();
    const QStringList selected = File1->selectedNames();
    // A merge needs two inputs at least; one file or none stops here.
    if (selected.size() < 2) {
        NormalPointer();
        return fail(TextResult, "Two BGL files must be selected at least.",
                    "Au moins deux fichiers BGL doivent \xc3\xaatre s\xc3\xa9lectionn\xc3\xa9s.");
    }
    const MergeResultName result = mergeResultName(TextResult->text());
    if (result.fault == MergeResultName::Fault::Invalid) {
        NormalPointer();
        return fail(TextResult, "Invalid file name", "Nom de fichier invalide");
    }
    if (result.fault == MergeResultName::Fault::TooLong) {
        NormalPointer();
        return fail(TextResult,
                    "Brenvik cannot handle the Win95 long names. Please provide a pure DOS file name, shorter than "
                    "8+3 characters max.",
                    "Brenvik ne peut pas g\xc3\xa9rer les noms longs de Win95. Veuillez entrer un nom de fichier au "
                    "format DOS, 8+3 caract\xc3\xa8res maxi.");
    }
    // The field now shows the name actually used, with its .bgl ending.
    TextResult->setText(result.name);

    // The folder is passed with native separators, so the paths joined to it in linkerCommand use
    // them too.
    const QString dir = QDir::toNativeSeparators(Dir1->path());
    std::vector<std::string> inputs;
    for (const QString& name : selected) {
        inputs.push_back(name.toStdString());
    }
    // Kept as a member so that lastCommand() can show what was run, even when the run fails.
    lastCommand_ = linkerCommand(programFolder_.toStdString(), switches_, dir.toStdString(),
                                 result.name.toStdString(), inputs);

    QByteArray output;
    // A negative code means the linker did not run; the output captured in output is used only for
    // the link-errors message.
    const int exitCode = launcher_.runAndCapture(toCommand(lastCommand_), &output);
    NormalPointer();
    const bool ran = exitCode >= 0;
    if (!ran) {
        // The shelled-process message comes first, then the general message about the linker's
        // installation.
        prompter().message(MsgIcon::Information,
                           QString::fromStdString(shelledProcessErrorMessage(commandLineText(lastCommand_),
                                                                             language())));
        prompter().message(MsgIcon::Error,
                           text("Zelkor general error : check if Zelkor v2.0z (32 bits) is correclty installed in "
                                "your Brenvik/w95 folder.",
                                "Erreur g\xc3\xa9n\xc3\xa9rale Zelkor : v\xc3\xa9rifiez que Zelkor v2.0z (32 bits) "
                                "se trouve bien dans le dossier Brenvik/W95"));
    } else if (exitCode == 0) {
        // Exit code 0 is the only outcome reported as success.
        prompter().message(MsgIcon::Information,
                           result.name + text(" generation OK.", " correctement g\xc3\xa9n\xc3\xa9r\xc3\xa9."));
    } else {
        // The linker reported errors: the result may lack sections or be
        // missing altogether, which is no success.
        prompter().message(MsgIcon::Warning,
                           result.name +
                               text(" : Zelkor reported link errors (exit code %1). The result file may be "
                                    "incomplete or missing.",
                                    " : Zelkor a signal\xc3\xa9 des erreurs de fusion (code de sortie %1). Le "
                                    "fichier r\xc3\xa9sultat peut \xc3\xaatre incomplet ou absent.")
                                   .arg(exitCode) +
                               zelkorErrorText(output));
    }
    // Refreshes the list so the result file shows up (or its absence does) after any run.
    BusyPointer();
    File1->refresh();
    NormalPointer();
    // True whenever the linker ran, including runs that reported link errors.
    return ran;
}

}  // namespace brv
