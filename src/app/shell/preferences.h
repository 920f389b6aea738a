#pragma once
// The preferences dialog frmPath: the simulator version and folders, the
// display options, the background map offsets, the extra switches of the
// assembler and the linker, and the text editor. Its OK writes the settings
// file; settings are not part of a project's history.

#include <QString>
#include <QWidget>
#include <array>

#include "settings/settings.h"
#include "kit/designer_dialog.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeView;

namespace brv {

// A drive list above a folder list, as the preferences choose a folder.
// The drives are the roots and mounted volumes of the host, the simulator's
// drive ("c:") first.
class FolderChooser : public QWidget {
    Q_OBJECT
public:
    // caption: what the folder is for (screen readers name the lists by it).
    FolderChooser(const QString& name, const QString& caption, Language language, QWidget* parent = nullptr);
    // Shows the folder, or the nearest of its parents that exists.
    void setFolder(const QString& folder);
    // The chosen folder (host path, no final separator except for a root).
    QString folder() const { return folder_; }
    QComboBox* drives() const { return drives_; }
    QTreeView* folders() const { return tree_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void driveChosen(int index);
    // Brings the chosen folder into view (once the list has its rows).
    void scrollToChosen();
    void showFolder(const QString& folder);
    QString driveOf(const QString& folder) const;

    QComboBox* drives_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLineEdit* path_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    QString folder_;
};

class frmPath : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 140;
    frmPath(Language language, Prompter& prompter, HelpService* help, QWidget* parent = nullptr);

    // False when a setting cannot be shown (a simulator version, display
    // option or grid spacing that is not one of the dialog's values): the
    // settings file is then damaged.
    static bool showable(const Settings& settings);
    static QString invalidSettingsMessage(Language language);

    void load(const Settings& settings);
    // The grid spacing (with the grid shown) and the editor command.
    bool check();
    // Writes the fields into the settings. A folder left as it was keeps the
    // text it was loaded from ("c:\fs98\"), the BGL folder too unless
    // `chosenSceneryFolder` (it is then written as chosen).
    void store(Settings& settings, bool chosenSceneryFolder = false) const;

    // Opened because the BGL folder was never chosen: a note says so and
    // the BGL folder list has the focus.
    void askForSceneryFolder();

    FolderChooser* simulatorFolder() const { return DirFs; }
    FolderChooser* sceneryFolder() const { return DirBgl; }

private:
    void gridToggled(bool on);
    static QString folderSetting(const QString& hostFolder);

    std::array<QRadioButton*, 3> OptionFs{};
    FolderChooser* DirFs = nullptr;
    FolderChooser* DirBgl = nullptr;
    std::array<QCheckBox*, 11> CheckOption{};
    QLineEdit* TextGrille = nullptr;
    QLineEdit* TextOffsetX = nullptr;
    QLineEdit* TextOffsetY = nullptr;
    std::array<QLineEdit*, 3> TextMorva{};
    std::array<QLineEdit*, 3> TextZelkor{};
    QLineEdit* TextEditeur = nullptr;
    QLabel* LabelNote = nullptr;

    // What the folders were loaded from: the setting and its host folder.
    QString loadedFsPath_, loadedFsFolder_, loadedSceneryPath_, loadedSceneryFolder_;
    QString grid_ = QStringLiteral("0");
};

}  // namespace brv
