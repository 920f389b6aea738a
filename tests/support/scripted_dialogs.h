#pragma once
// Dialogs and message boxes answered by a script instead of a person, for
// the tests that drive the designer's windows. Each piece fails the running
// test when the script and the flow disagree:
//
// - answerNextDialog: answers the modal dialog that the next step opens and
//   fails the test if that dialog never came;
// - AnswerDialogs: answers every shell dialog (through the shell's dialog
//   presenter) for a scope and fails the test if none came, unless told
//   that none may come;
// - failOnUnusedAnswers: answers queued in a ScriptedPrompter (message
//   boxes, file dialogs, choice boxes) that are still unused when it goes
//   fail the test; the test mains install it once.
//
//   const auto answered = answerNextDialog([](QDialog& d) { d.reject(); });
//   CreatePol(window, 10, 10, 1);   // opens the dialog, which is answered

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include "platform/scripted_prompter.h"
#include "shell/shell_commands.h"

namespace brv::test {

// ---- the modal dialog of the next step ----

class [[nodiscard]] DialogAnswer {
public:
    struct State {
        bool answered = false;
        bool stopped = false;
    };
    explicit DialogAnswer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    DialogAnswer(DialogAnswer&&) = default;
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;
    DialogAnswer& operator=(DialogAnswer&&) = delete;
    ~DialogAnswer()
    {
        if (!state_) {
            return;
        }
        EXPECT_TRUE(state_->answered) << "the dialog that the step should have opened never came";
        state_->stopped = true;
    }
    bool answered() const { return state_->answered; }

private:
    std::shared_ptr<State> state_;
};

// The step runs the dialog's own event loop, so the answer waits for the
// dialog on a timer; the guard returned stops waiting when it goes.
inline DialogAnswer answerNextDialog(std::function<void(QDialog&)> answer)
{
    auto state = std::make_shared<DialogAnswer::State>();
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [answer, attempt, state] {
        // The function holds itself; emptying it once done ends that cycle
        // (the timer runs a copy, which keeps what it needs until it returns).
        if (state->stopped) {
            *attempt = nullptr;
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            *attempt = nullptr;
            state->answered = true;
            answer(*dialog);
            return;
        }
        QTimer::singleShot(10, *attempt);
    };
    QTimer::singleShot(0, *attempt);
    return DialogAnswer(state);
}

// ---- the shell's dialogs ----

// Answers every shell dialog with `fill`, then presses its OK button (the
// dialog's own checks run) or, without pressOk, cancels it; the presenter
// returns whether the dialog was accepted. Put back when the scope ends.
class AnswerDialogs {
public:
    enum class Expect {
        Some,  // the scope fails its test when no dialog came
        Any,   // no dialog may come too (the test counts `shown` itself)
    };
    explicit AnswerDialogs(std::function<void(QDialog&)> fill, bool pressOk = true, Expect expect = Expect::Some)
        : expect_(expect)
    {
        setDialogPresenter([fill = std::move(fill), pressOk, this](QDialog& d) {
            ++shown;
            d.show();
            if (fill) {
                fill(d);
            }
            if (!pressOk) {
                d.reject();
                return false;
            }
            if (auto* ok = d.findChild<QPushButton*>(QStringLiteral("OKButton"))) {
                ok->click();
            } else {
                d.accept();
            }
            return d.result() == QDialog::Accepted;
        });
    }
    ~AnswerDialogs()
    {
        setDialogPresenter({});
        if (expect_ == Expect::Some) {
            EXPECT_GT(shown, 0) << "the dialog to be answered never came";
        }
    }
    AnswerDialogs(const AnswerDialogs&) = delete;
    AnswerDialogs& operator=(const AnswerDialogs&) = delete;
    int shown = 0;

private:
    Expect expect_;
};

// ---- message boxes ----

// The last message box text, "" when none was shown.
inline QString lastMessage(const ScriptedPrompter& p)
{
    const std::vector<QString> m = p.messages();
    return m.empty() ? QString() : m.back();
}

// A test that queues answers its flow never asks for checks less than it
// seems to: every ScriptedPrompter that goes with answers left fails the
// running test.
inline void failOnUnusedAnswers()
{
    ScriptedPrompter::setUnusedAnswersHandler(
        [](const QString& what) { ADD_FAILURE() << "scripted prompter: " << what.toStdString(); });
}

}  // namespace brv::test
