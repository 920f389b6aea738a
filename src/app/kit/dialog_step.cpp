/*
 * Wraps a shown dialog in one command of the document's history. `show` runs the dialog through
 * the test runner or exec(); `run` decides between the new-object path, where the creation is
 * committed on OK or cancelled otherwise, and an ordinary edit that records whatever the running
 * dialog wrote; `open(dialog)` is `run` over `show`, while `open(dialog, store)` records only the
 * store, after acceptance.
 */
#include "kit/dialog_step.h"

#include <QDialog>
#include <utility>

namespace brv {

DialogStep::DialogStep(ProjectDocument& document, QString undoText, std::vector<ModelPart> parts)
    : document_(document), undoText_(std::move(undoText)), parts_(std::move(parts))
{
}

DialogStep& DialogStep::runWith(DialogRunner runner)
{
    runner_ = std::move(runner);
    return *this;
}

bool DialogStep::show(QDialog& dialog) const
{
    // An empty runner is false in a boolean test, so exec() decides and only Accepted counts as
    // OK.
    return runner_ ? runner_(dialog) : dialog.exec() == QDialog::Accepted;
}

bool DialogStep::open(QDialog& dialog) const
{
    return run([this, &dialog] { return show(dialog); });
}

bool DialogStep::open(QDialog& dialog, const std::function<void()>& store) const
{
    // The model is untouched while the dialog is open: only the store is
    // recorded.
    if (!show(dialog)) {
        return false;
    }
    // Reached only after OK, so the step holds just what `store` writes.
    document_.edit(undoText_, parts_, store);
    return true;
}

bool DialogStep::run(const std::function<bool()>& run) const
{
    // A freshly created object is not wrapped in an edit: the commit records the creation together
    // with what the dialog stored, and a refusal takes the object out.
    if (document_.newObject()) {
        const bool accepted = run();
        if (accepted) {
            document_.commitCreate(undoText_);
        } else {
            document_.cancelCreate();
        }
        return accepted;
    }
    bool accepted = false;
    // The edit's body returns nothing, so the answer leaves through the captured `accepted`.
    document_.edit(undoText_, parts_, [&run, &accepted] { accepted = run(); });
    return accepted;
}

}  // namespace brv
