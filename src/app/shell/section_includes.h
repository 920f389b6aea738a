#pragma once
// The includes dialog frmSecIn: a Morva source file included whole and up
// to twelve macro files with their parameters (the INCLURE record and its
// include list). Every name must be a file of the project folder.

#include <QString>
#include <array>

#include "model/scenery.h"
#include "kit/designer_dialog.h"

class QLineEdit;
class QPushButton;

namespace brv {

class Launcher;

class frmSecIn : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 110;
    static constexpr int kLines = kMaxIncludes;

    // projectFolder: the folder the names are files of.
    frmSecIn(Language language, Prompter& prompter, HelpService* help, Launcher& launcher,
             const QString& projectFolder, QWidget* parent = nullptr);

    void load(const Scenery& scenery);
    // Every name given must be a file of the project folder.
    bool check();
    void store(Scenery& scenery) const;

    // "Edit" beside a name: opens the file in the text editor and waits
    // until the editor is closed. line -1 is the Morva file.
    void edit(int line);

    QLineEdit* oaviField() const { return TextOavi; }
    QLineEdit* fileField(int line) const { return TextFichier[static_cast<std::size_t>(line)]; }
    QLineEdit* parametersField(int line) const { return TextParam[static_cast<std::size_t>(line)]; }

private:
    QString pathOf(const QString& name) const;

    Launcher& launcher_;
    QString folder_;
    QLineEdit* TextOavi = nullptr;
    std::array<QLineEdit*, kLines> TextFichier{};
    std::array<QLineEdit*, kLines> TextParam{};
    // What each line showed when it was loaded, and the stored entry behind
    // it: a line left as it was keeps its stored parameter text.
    std::array<QString, kLines> shownParams_{};
    std::array<IncludeEntry, kLines> loaded_{};
};

namespace sections {
// The name of a file as the project stores it: every space removed.
QString withoutSpaces(const QString& name);
// True when `name` is a file of `folder`; the letters' case does not
// matter, as for the assembler that reads these names.
bool fileInFolder(const QString& folder, const QString& name);
}  // namespace sections

}  // namespace brv
