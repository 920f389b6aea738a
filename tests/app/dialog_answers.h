#pragma once
// Answers the modal dialog that the next step of a test opens. The step
// runs the dialog's own event loop, so the answer waits for the dialog on
// a timer. The guard it returns fails the test, when it goes out of scope,
// if that dialog never came (and stops waiting for it).
//
//   const auto answered = answerNextDialog([](QDialog& d) { d.reject(); });
//   CreatePol(window, 10, 10, 1);   // opens the dialog, which is answered

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <gtest/gtest.h>

namespace brv::test {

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

}  // namespace brv::test
