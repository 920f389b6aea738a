#pragma once
// A prompter that shows nothing: it records every message and file dialog in
// order and answers from queues filled beforehand. Tests use it to drive the
// designer's flows without a person at the keyboard.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/prompter.h"

namespace brv {

struct ShownPrompt {
    enum class Kind { Message, OpenDialog, SaveDialog, Choice };
    Kind kind = Kind::Message;
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = MsgButtons::Ok;
    QString text;              // message text
    FileDialogRequest request; // file dialogs
    QString answered;          // "yes", "no", "ok", "cancel", the chosen path or button
    QStringList choices;       // the buttons of a choice box
};

class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter() = default;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;
    // Answers still queued at the end are a script that did not go as its
    // author thought: the handler set here is told about them (test mains
    // make it fail the running test). clear() forgets them on purpose.
    ~ScriptedPrompter() override;
    using UnusedHandler = std::function<void(const QString& what)>;
    static void setUnusedAnswersHandler(UnusedHandler handler);

    // Answers given to the next message boxes; when none is queued a box
    // answers Ok, or Cancel when it has no Ok button.
    void queueAnswer(Answer a) { answers_.push_back(a); }
    // Result of the next file dialogs (nothing = cancelled); when none is
    // queued a dialog is cancelled.
    void queueFile(std::optional<QString> path) { files_.push_back(std::move(path)); }
    // Button index pressed in the next choice boxes; when none is queued a
    // box is closed (its escape button).
    void queueChoice(int index) { choices_.push_back(index); }

    Answer message(MsgIcon icon, const QString& text, MsgButtons buttons = MsgButtons::Ok) override;
    std::optional<QString> fileDialog(const FileDialogRequest& request) override;
    int choose(MsgIcon icon, const QString& text, const QStringList& buttons, int escapeIndex) override;

    const std::vector<ShownPrompt>& shown() const { return shown_; }
    // The texts of the message and choice boxes shown so far, in order.
    std::vector<QString> messages() const;
    int dialogCount(ShownPrompt::Kind kind) const;
    void clear() { shown_.clear(); answers_.clear(); files_.clear(); choices_.clear(); }
    bool allAnswersUsed() const { return answers_.empty() && files_.empty() && choices_.empty(); }

private:
    std::deque<Answer> answers_;
    std::deque<std::optional<QString>> files_;
    std::deque<int> choices_;
    std::vector<ShownPrompt> shown_;
};

}  // namespace brv
