/*
 * Shows the designer's message boxes, button choices and file dialogs with Qt, and turns
 * Windows-style filter strings into Qt name filters. Every box gets the same title and an icon
 * from setUpBox. message offers a fixed button set with an escape button and maps the result to an
 * Answer. choose answers with the index of the button clicked.
 */
#include "platform/prompter.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace brv {

QStringList qtFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are read in text and pattern pairs: "Text|*.txt|All|*.*" gives "Text (*.txt)" and "All
    // (*)". A text that already has a parenthesis is kept as it stands.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i];
        const QString pattern = parts[i + 1];
        if (!text.contains(QLatin1Char('('))) {
            text += QStringLiteral(" (") + pattern + QLatin1Char(')');
        }
        // Every pattern "*.*" means every file on the designer's home system.
        text.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
        out << text;
    }
    // An odd last part becomes a filter of its own, and an empty one left by a trailing bar is
    // dropped.
    if (parts.size() % 2 == 1 && !parts.back().isEmpty()) {
        out << parts.back();
    }
    return out;
}

namespace {

// The designer's message box: its title, the text and the icon.
void setUpBox(QMessageBox& box, MsgIcon icon, const QString& text)
{
    box.setWindowTitle(QString::fromLatin1(kMessageTitle));
    box.setText(text);
    switch (icon) {
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
}

}  // namespace

Answer QtPrompter::message(MsgIcon icon, const QString& text, MsgButtons buttons)
{
    QMessageBox box(parent_);
    setUpBox(box, icon, text);
    QMessageBox::StandardButtons set;
    QMessageBox::StandardButton escape = QMessageBox::NoButton;
    switch (buttons) {
    // Escape gives the cautious answer of each set: Ok when it is alone, otherwise No or Cancel.
    case MsgButtons::Ok: set = QMessageBox::Ok; escape = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; escape = QMessageBox::Cancel; break;
    case MsgButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; escape = QMessageBox::No; break;
    case MsgButtons::YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(set);
    box.setEscapeButton(escape);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    // Any other result of exec is answered as Cancel.
    default: return Answer::Cancel;
    }
}

int QtPrompter::choose(MsgIcon icon, const QString& text, const QStringList& buttons, int escapeIndex)
{
    QMessageBox box(parent_);
    setUpBox(box, icon, text);
    std::vector<QAbstractButton*> made;
    for (int i = 0; i < buttons.size(); ++i) {
        // The roles only place the buttons; the answer is the index.
        const auto role = i == escapeIndex ? QMessageBox::RejectRole
                          : i == 0         ? QMessageBox::AcceptRole
                                           : QMessageBox::ActionRole;
        // A button whose index is neither the escape index nor 0 gets ActionRole.
        made.push_back(box.addButton(buttons[i], role));
    }
    if (!made.empty()) {
        // The first button becomes the default.
        box.setDefaultButton(qobject_cast<QPushButton*>(made.front()));
    }
    if (escapeIndex >= 0 && escapeIndex < static_cast<int>(made.size())) {
        box.setEscapeButton(made[static_cast<std::size_t>(escapeIndex)]);
    }
    box.exec();
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (box.clickedButton() == made[i]) {
            return static_cast<int>(i);
        }
    }
    // When no made button was clicked, the escape index is returned, which may be negative or out
    // of range.
    return escapeIndex;
}

std::optional<QString> QtPrompter::fileDialog(const FileDialogRequest& request)
{
    QFileDialog dialog(parent_, request.title, request.folder);
    const QStringList filters = qtFilters(request.filter);
    dialog.setNameFilters(filters);
    // A selected filter index outside the list is ignored, and the dialog keeps its first filter.
    if (request.selectedFilter >= 0 && request.selectedFilter < filters.size()) {
        dialog.selectNameFilter(filters[request.selectedFilter]);
    }
    if (request.mode == FileDialogRequest::Mode::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // With this option off, the dialog asks before overwriting an existing file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        if (!request.defaultSuffix.isEmpty()) {
            dialog.setDefaultSuffix(request.defaultSuffix);
        }
        if (!request.fileName.isEmpty()) {
            dialog.selectFile(request.fileName);
        }
    }
    // A cancelled dialog, or one with no selection, gives nullopt. Otherwise only the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

}  // namespace brv
