#pragma once
// The BGL merge dialog: two or more BGL files of one folder merged into a
// new BGL file of that folder by running the linker Zelkor of the program
// folder, with the linker switches of the settings.

#include <QString>
#include <QStringList>
#include <array>
#include <string>
#include <vector>

#include "build/build.h"
#include "platform/launcher.h"
#include "kit/designer_dialog.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace brv {

class DriveList;
class FolderList;
class FileList;

// The result name as the dialog takes it: the typed text up to its first
// "." followed by ".bgl".
struct MergeResultName {
    enum class Fault { None, Invalid, TooLong };
    Fault fault = Fault::None;
    QString name;  // base + ".bgl" when there is no fault
};
// An empty base name, or one that holds a folder separator or a drive
// colon, is invalid; a base name of more than 8 characters too long.
MergeResultName mergeResultName(const QString& typed);

// The linker program of the program folder ("zelkor", "zelkor.exe" on Windows).
std::string linkerProgram(const std::string& programFolder);
// The linker's argument vector: the words of the three switch settings (an
// empty setting adds nothing, a setting of several words separated by
// blanks adds each), the output file folder/result, then every input
// folder/file in the order given. Started in the folder of the files.
ProgramCall linkerCommand(const std::string& programFolder, const std::array<std::string, 3>& switches,
                          const std::string& folder, const std::string& resultName,
                          const std::vector<std::string>& inputs);

class frmOutBg : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 503;

    frmOutBg(Language language, Prompter& prompter, HelpService* help, Launcher& launcher,
             const QString& programFolder, const std::array<std::string, 3>& switches, QWidget* parent = nullptr);

    // Load: the lists at the folder (the default drive's root when it cannot
    // be shown), no file selected, an empty result name, Close the default
    // button.
    void load(const QString& folder);
    // Moves the folder and file lists to a folder; false when it cannot be
    // shown (they stay where they were).
    bool openFolder(const QString& folder);
    QString folder() const;
    // Adds a file to the selection as a click does; false when not listed.
    bool selectFile(const QString& name);
    QStringList listedFiles() const;
    QStringList selectedFiles() const;
    void setResultName(const QString& name);
    QString resultName() const;

    // "&Link": the checks (at least two files, a valid short result name),
    // then the linker is run and waited for, its result reported and the
    // file list refreshed. True when the linker ran.
    bool link();
    // The command of the last run.
    const ProgramCall& lastCommand() const { return lastCommand_; }

private:
    void build();
    void applyTexts();

    Launcher& launcher_;
    QString programFolder_;
    std::array<std::string, 3> switches_;
    ProgramCall lastCommand_;

    QGroupBox* FrameFiles = nullptr;
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    QGroupBox* FrameResult = nullptr;
    QLineEdit* TextResult = nullptr;
    QPushButton* CommandLink = nullptr;
    QPushButton* CommandClose = nullptr;
    QPushButton* CommandHelp = nullptr;
};

}  // namespace brv
