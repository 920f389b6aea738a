#pragma once
// Helpers of the shell dialog tests: fields by name, a dialog answered by a
// script instead of a person, the message boxes shown.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

#include "shell/shell_commands.h"
#include "test_folder.h"

namespace brv::test {

template <typename T>
T* field(QWidget& dialog, const char* name)
{
    T* w = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline QLineEdit* edit(QWidget& d, const char* name) { return field<QLineEdit>(d, name); }

inline void setText(QWidget& d, const char* name, const QString& text)
{
    if (QLineEdit* e = edit(d, name)) {
        e->setText(text);
    }
}

// Chooses the entry of a list by its code (item data) or its text.
inline void choose(QWidget& d, const char* name, const QString& entry)
{
    if (auto* c = field<QComboBox>(d, name)) {
        int i = c->findData(entry);
        if (i < 0) {
            i = c->findText(entry);
        }
        EXPECT_GE(i, 0) << name << " has no " << entry.toStdString();
        c->setCurrentIndex(i);
    }
}

inline void click(QWidget& d, const char* name)
{
    if (auto* b = field<QAbstractButton>(d, name)) {
        b->click();
    }
}

// The last message box text, "" when none was shown.
inline QString lastMessage(const ScriptedPrompter& p)
{
    const std::vector<QString> m = p.messages();
    return m.empty() ? QString() : m.back();
}

// Answers every shell dialog with `fill`, then presses its OK button (the
// dialog's own checks run); returns whether the dialog was accepted. Put
// back when the scope ends.
class AnswerDialogs {
public:
    explicit AnswerDialogs(std::function<void(QDialog&)> fill, bool pressOk = true)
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
    ~AnswerDialogs() { setDialogPresenter({}); }
    AnswerDialogs(const AnswerDialogs&) = delete;
    AnswerDialogs& operator=(const AnswerDialogs&) = delete;
    int shown = 0;
};

// The system locale's number format for the scope (numbers typed by the
// user are read with it).
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& l) : before_(QLocale()) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(before_); }

private:
    QLocale before_;
};

}  // namespace brv::test
