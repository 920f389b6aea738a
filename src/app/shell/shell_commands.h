#pragma once
// The shell's menu commands: the scene section dialogs (Sections entries 0
// to 2), the preferences and the scenery distribution (Options 1 and 2),
// every Help entry with F1 in the main window, and the About windows.

#include <QString>
#include <functional>
#include <vector>

#include "kit/dialog_step.h"
#include "shell/gallery.h"

class QDialog;

namespace brv {

class Form1;

// Connects the entries and marks them handled; gives the main window its
// help viewer. Called once while the main window builds its menus.
void connectShellDialogs(Form1& window);

// How the shell's dialogs are shown: modally (exec) unless a presenter is
// set; tests answer the dialogs through one. Returns true when the dialog
// was accepted.
using DialogPresenter = DialogRunner;
void setDialogPresenter(DialogPresenter presenter);

// The commands. Each dialog's OK that changes the project is one step of
// its history; the preferences write the settings file instead.
bool openGeneralDialog(Form1& window);
bool openIncludesDialog(Form1& window);
bool openExclusionDialog(Form1& window);
void openDistributionDialog(Form1& window);
// askSceneryFolder: opened because the BGL folder was never chosen; OK then
// writes the folder chosen even when it is the default one.
bool openPreferences(Form1& window, bool askSceneryFolder = false);
void openAbout(Form1& window);
void openAboutMorva(Form1& window);

// The caption of an open project: path, scene name, program.
QString projectCaption(const Form1& window);

// The gallery's pictures of these dialogs and of the help viewer.
std::vector<GalleryEntry> shellDialogsGallery();

}  // namespace brv
