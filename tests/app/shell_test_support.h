#pragma once
// Helpers of the shell dialog tests: fields by name. The dialogs answered by
// a script and the message boxes shown come from support/scripted_dialogs.h.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "shell/shell_commands.h"
#include "support/locale_scope.h"
#include "support/scripted_dialogs.h"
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

}  // namespace brv::test
