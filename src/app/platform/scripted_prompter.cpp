/*
 * Answers message, file and choice prompts from three queues filled beforehand, taking the front
 * of the matching queue or a default when that queue is empty. Each call appends a ShownPrompt
 * holding the text or request and the answer as a word, path or button text, so messages() and
 * dialogCount() can read back, in order, what a test saw. One handler shared by every instance
 * hears, at destruction, about answers still queued.
 */
#include "platform/scripted_prompter.h"

namespace brv {

namespace {
// Gives the lower-case words stored in ShownPrompt::answered; the empty string is returned only
// for a value outside the four enumerators.
QString answerName(Answer a)
{
    switch (a) {
    case Answer::Ok: return QStringLiteral("ok");
    case Answer::Cancel: return QStringLiteral("cancel");
    case Answer::Yes: return QStringLiteral("yes");
    case Answer::No: return QStringLiteral("no");
    }
    return {};
}
}  // namespace

namespace {
// A function-local static, so every ScriptedPrompter shares one handler, and it exists before any
// test sets it.
ScriptedPrompter::UnusedHandler& unusedHandler()
{
    static ScriptedPrompter::UnusedHandler handler;
    return handler;
}
}  // namespace

void ScriptedPrompter::setUnusedAnswersHandler(UnusedHandler handler)
{
    unusedHandler() = std::move(handler);
}

ScriptedPrompter::~ScriptedPrompter()
{
    // Nothing is reported when the queues are empty, whether used up or emptied by clear(), or
    // when no handler was set.
    if (allAnswersUsed() || !unusedHandler()) {
        return;
    }
    unusedHandler()(
        QStringLiteral("%1 message answer(s), %2 file dialog answer(s) and %3 choice(s) were queued but never asked for")
            .arg(answers_.size())
            .arg(files_.size())
            .arg(choices_.size()));
}

Answer ScriptedPrompter::message(MsgIcon icon, const QString& text, MsgButtons buttons)
{
    // Default when no answer is queued: Ok for Ok and OkCancel, Cancel for YesNoCancel, and No for
    // YesNo (changed just below).
    Answer a = (buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel) ? Answer::Ok : Answer::Cancel;
    if (buttons == MsgButtons::YesNo) {
        a = Answer::No;  // a Yes/No box cannot be cancelled
    }
    // A queued answer is returned as is, even when the box has no such button, e.g. Yes on an Ok
    // box.
    if (!answers_.empty()) {
        a = answers_.front();
        answers_.pop_front();
    }
    ShownPrompt p;
    p.kind = ShownPrompt::Kind::Message;
    p.icon = icon;
    p.buttons = buttons;
    p.text = text;
    p.answered = answerName(a);
    shown_.push_back(p);
    return a;
}

std::optional<QString> ScriptedPrompter::fileDialog(const FileDialogRequest& request)
{
    std::optional<QString> result;
    if (!files_.empty()) {
        result = files_.front();
        files_.pop_front();
    }
    ShownPrompt p;
    p.kind = request.mode == FileDialogRequest::Mode::Open ? ShownPrompt::Kind::OpenDialog
                                                           : ShownPrompt::Kind::SaveDialog;
    p.request = request;
    // A cancelled dialog is recorded as the word "cancel"; a queued path is recorded unchanged.
    p.answered = result ? *result : QStringLiteral("cancel");
    shown_.push_back(p);
    return result;
}

int ScriptedPrompter::choose(MsgIcon icon, const QString& text, const QStringList& buttons, int escapeIndex)
{
    int a = escapeIndex;
    if (!choices_.empty()) {
        a = choices_.front();
        choices_.pop_front();
    }
    ShownPrompt p;
    p.kind = ShownPrompt::Kind::Choice;
    p.icon = icon;
    p.text = text;
    p.choices = buttons;
    // An index outside the button list, such as an escapeIndex of -1, is recorded as "cancel" but
    // still returned unchanged to the caller.
    p.answered = a >= 0 && a < buttons.size() ? buttons[a] : QStringLiteral("cancel");
    shown_.push_back(p);
    return a;
}

std::vector<QString> ScriptedPrompter::messages() const
{
    std::vector<QString> out;
    for (const auto& p : shown_) {
        // Choice boxes count as messages; file dialogs do not.
        if (p.kind == ShownPrompt::Kind::Message || p.kind == ShownPrompt::Kind::Choice) {
            out.push_back(p.text);
        }
    }
    return out;
}

int ScriptedPrompter::dialogCount(ShownPrompt::Kind kind) const
{
    int n = 0;
    for (const auto& p : shown_) {
        n += p.kind == kind ? 1 : 0;
    }
    return n;
}

}  // namespace brv
