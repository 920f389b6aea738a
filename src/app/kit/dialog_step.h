#pragma once
// A dialog opened as one step of the project's history. The dialog is built
// and loaded by its opener; the step shows it, and on OK its check and its
// store run inside the document's command, so that what OK wrote is undone
// and redone as one step, under the step's text. Cancel, Escape or a failed
// check store nothing and leave no step.
//
// Two kinds of dialog use it: the object dialogs check and store on their
// own OK button before closing (open(dialog)), the section dialogs check on
// OK and leave the storing to their opener (open(dialog, store)). For an
// object dialog whose object was just created (the document's new-object
// flag), OK records the creation with what the dialog stored, and every
// other way out takes the object out of the model again.

#include <QString>
#include <functional>
#include <vector>

#include "document/project_document.h"

class QDialog;

namespace brv {

// Shows a dialog modally and tells whether it was accepted. Tests answer
// dialogs through one of these; by default it is the dialog's exec().
using DialogRunner = std::function<bool(QDialog&)>;

class DialogStep {
public:
    DialogStep(ProjectDocument& document, QString undoText, std::vector<ModelPart> parts);

    // Shows the dialog with `runner` instead of exec() (an empty runner
    // keeps exec()).
    DialogStep& runWith(DialogRunner runner);

    // A dialog that stores into the model on its own OK: it is shown inside
    // the step. True on OK.
    bool open(QDialog& dialog) const;
    // A dialog that only checks on OK: `store` writes its fields into the
    // model inside the step once it was accepted (the new-object flag plays
    // no part). True on OK.
    bool open(QDialog& dialog, const std::function<void()>& store) const;
    // The same for a visit that the caller shows itself: `run` shows the
    // dialog (or dialogs) and returns true on OK; whatever it writes into
    // the step's parts while it runs is the step.
    bool run(const std::function<bool()>& run) const;

    const QString& undoText() const { return undoText_; }

private:
    bool show(QDialog& dialog) const;

    ProjectDocument& document_;
    QString undoText_;
    std::vector<ModelPart> parts_;
    DialogRunner runner_;
};

}  // namespace brv
