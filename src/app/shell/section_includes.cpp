/*
 * Edits the include record and the scenery's include list: a first file field plus kLines rows of
 * macro file and parameters, each with an Edit button that opens that file in the host's text
 * editor. load() fills the fields and remembers, per row, the entry it loaded and the parameter
 * text it showed; store() compares against those, so load() must run before store(). The OK button
 * runs check(), which stops at the first named file missing from the project folder, and only a
 * passing check accepts. File names have all their blanks removed before any check, store or edit.
 */
#include "shell/section_includes.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/process_runner.h"
#include "model/rows.h"
#include "platform/launcher.h"
#include "shell/section_fields.h"

namespace brv {

using namespace sections;

namespace sections {

// Removes every blank, inner ones too: "my file.txt" gives "myfile.txt".
QString withoutSpaces(const QString& name)
{
    QString n = name;
    n.remove(QLatin1Char(' '));
    return n;
}

// An empty name never counts as present; backslashes become slashes and the name resolves relative
// to the folder.
bool fileInFolder(const QString& folder, const QString& name)
{
    if (name.isEmpty()) {
        return false;
    }
    const QString native = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo exact(QDir(folder), native);
    if (exact.isFile()) {
        return true;
    }
    // The same name in other letters' case, in the folder itself.
    if (native.contains(QLatin1Char('/'))) {
        return false;
    }
    // Hidden files are listed so names starting with a dot can match too.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : entries) {
        if (e.compare(native, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace sections

frmSecIn::frmSecIn(Language language, Prompter& prompter, HelpService* help, Launcher& launcher,
                   const QString& projectFolder, QWidget* parent)
    : DesignerDialog(language, prompter, help, kHelpTopic, parent), launcher_(launcher), folder_(projectFolder)
{
    setObjectName(QStringLiteral("frmSecIn"));
    setWindowTitle(text("Morva includes", "Inclusions Morva"));

    auto* grid = new QGridLayout;
    // Line -1 edits the first file field, 0 to kLines-1 the rows; autoDefault is off so Enter in a
    // field reaches the OK button rather than an Edit button.
    auto editButton = [this](const QString& name, int line) {
        auto* b = new QPushButton(text("&Edit", "&Editer"), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, line] { edit(line); });
        return b;
    };
    TextOavi = new QLineEdit(this);
    TextOavi->setObjectName(QStringLiteral("TextOavi"));
    selectOnFocus(TextOavi);
    grid->addWidget(captionFor(TextOavi, text("&Morva file :", "Fichier &Morva :"), this), 0, 0);
    grid->addWidget(TextOavi, 0, 1);
    grid->addWidget(editButton(QStringLiteral("CommandEditOavi"), -1), 0, 3);

    auto* fileHeading = new QLabel(text("Macro file", "Fichier macro"), this);
    auto* paramHeading = new QLabel(text("Parameters", "Param\xc3\xa8tres"), this);
    QFont bold = fileHeading->font();
    bold.setBold(true);
    fileHeading->setFont(bold);
    paramHeading->setFont(bold);
    grid->addWidget(fileHeading, 1, 1);
    grid->addWidget(paramHeading, 1, 2);
    for (int i = 0; i < kLines; ++i) {
        auto* file = new QLineEdit(this);
        file->setObjectName(QStringLiteral("TextFichier_%1").arg(i));
        selectOnFocus(file);
        auto* params = new QLineEdit(this);
        params->setObjectName(QStringLiteral("TextParam_%1").arg(i));
        selectOnFocus(params);
        params->setAccessibleName(text("Parameters %1", "Param\xc3\xa8tres %1").arg(i + 1));
        // Only rows 1 to 9 get a mnemonic such as "&3"; row 10 onward shows its plain number.
        const QString caption = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
        grid->addWidget(captionFor(file, caption, this), i + 2, 0, Qt::AlignRight);
        file->setAccessibleName(text("Macro file %1", "Fichier macro %1").arg(i + 1));
        grid->addWidget(file, i + 2, 1);
        grid->addWidget(params, i + 2, 2);
        grid->addWidget(editButton(QStringLiteral("CommandEdit_%1").arg(i), i), i + 2, 3);
        TextFichier[static_cast<std::size_t>(i)] = file;
        TextParam[static_cast<std::size_t>(i)] = params;
    }
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    grid->setColumnMinimumWidth(1, 160);
    grid->setColumnMinimumWidth(2, 240);

    auto* note = new QLabel(text("The files must be in the project folder:", "Les fichiers doivent se trouver dans le dossier du projet :"),
                            this);
    auto* folder = new QLabel(QDir::toNativeSeparators(folder_), this);
    folder->setObjectName(QStringLiteral("LabelDossier"));
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const ButtonRow buttons = makeButtonRow(ButtonRowOptions().okAsDefault());
    // When check() returns false the dialog stays open.
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        if (check()) {
            accept();
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(folder);
    layout->addLayout(grid);
    layout->addLayout(buttons.layout);
}

void frmSecIn::load(const Scenery& scenery)
{
    const Object& inc = scenery.record(Record::Inclure);
    TextOavi->setText(QString::fromStdString(inc.value(rows::inclure::Oavi).toText()));
    const std::vector<IncludeEntry>& list = scenery.includes();
    for (int i = 0; i < kLines; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Each row is reset first, so rows past the list end up blank and a second load leaves
        // nothing from the first.
        loaded_[k] = IncludeEntry{};
        shownParams_[k].clear();
        if (k < list.size()) {
            // Stored "a b  c" is shown as "a    b    c": empty parts are dropped and the rest
            // joined by four blanks.
            loaded_[k] = list[k];
            // The stored parameters, four blanks apart.
            shownParams_[k] = QString::fromStdString(list[k].params.toText())
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                  .join(QStringLiteral("    "));
        }
        TextFichier[k]->setText(QString::fromStdString(loaded_[k].file.toText()));
        TextParam[k]->setText(shownParams_[k]);
    }
}

bool frmSecIn::check()
{
    const QString folder = QDir::toNativeSeparators(folder_);
    auto missing = [&](QLineEdit* field) {
        const QString name = withoutSpaces(field->text());
        return fail(field, name + text(" : this file is missing in the ", " : ce fichier est inexistant dans le dossier ") +
                               folder + text(" folder.", " ."));
    };
    // An empty field, or one holding only blanks, passes without a lookup.
    if (!withoutSpaces(TextOavi->text()).isEmpty() && !fileInFolder(folder_, withoutSpaces(TextOavi->text()))) {
        return missing(TextOavi);
    }
    // Rows are checked top to bottom after the first field, matching the order of the fields on
    // screen.
    for (QLineEdit* f : TextFichier) {
        const QString name = withoutSpaces(f->text());
        if (!name.isEmpty() && !fileInFolder(folder_, name)) {
            return missing(f);
        }
    }
    return true;
}

void frmSecIn::store(Scenery& scenery) const
{
    Object& inc = scenery.record(Record::Inclure);
    const QString oavi = withoutSpaces(TextOavi->text());
    setCellText(inc.value(rows::inclure::Oavi), oavi);
    std::vector<IncludeEntry> list;
    for (int i = 0; i < kLines; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const QString name = withoutSpaces(TextFichier[k]->text());
        // Blank rows are skipped, so the list closes up: rows 0 and 2 filled give a two-entry
        // list.
        if (name.isEmpty()) {
            continue;
        }
        IncludeEntry e;
        e.file = Cell(name.toStdString());
        // When both the parameter text and the file name are unchanged since load(), the loaded
        // cell is kept, so the four-blank display spacing is not written back; otherwise the text
        // is stored as typed.
        if (TextParam[k]->text() == shownParams_[k] && name.toStdString() == loaded_[k].file.toText()) {
            e.params = loaded_[k].params;
        } else {
            e.params = Cell(TextParam[k]->text().toStdString());
        }
        list.push_back(std::move(e));
    }
    // Max records how many entries are written, counted after blank rows are dropped.
    setCellNumber(inc.value(rows::inclure::Max), static_cast<double>(list.size()));
    // The record exists when the first field or at least one row is filled; clearing them all
    // marks it absent.
    scenery.setExists(Record::Inclure, !oavi.isEmpty() || !list.empty());
    scenery.includes() = std::move(list);
}

QString frmSecIn::pathOf(const QString& name) const
{
    // Backslashes become slashes before joining with the folder, then the result is turned into
    // the host's separators.
    return QDir::toNativeSeparators(QDir(folder_).filePath(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))));
}

void frmSecIn::edit(int line)
{
    QLineEdit* field = line < 0 ? TextOavi : TextFichier[static_cast<std::size_t>(line)];
    const QString name = withoutSpaces(field->text());
    // An empty field opens nothing.
    if (name.isEmpty()) {
        return;
    }
    // "notepad" names the host's text editor; the file is one argument.
    Command c = textEditorCommand(QStringLiteral("notepad"), {pathOf(name)});
    if (c.isEmpty()) {
        // No editor on this host: the start fails and says so.
        c = Command{QStringLiteral("notepad"), {pathOf(name)}, {}, {}};
    }
    // The command runs through the launcher, with the dialog's prompter and language passed along.
    RunAndWait(launcher_, prompter(), c, language());
}

}  // namespace brv
