/*
 * Refuses free texts that a project file cannot keep, checking the given fields in order and
 * failing the dialog on the first field whose text contains such a character.
 */
#include "kit/free_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>

#include "project/project.h"
#include "kit/designer_dialog.h"

namespace brv {

namespace {

QString fieldText(QWidget* field)
{
    // Only line and plain-text edits give text; any other widget yields an empty text.
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        return line->text();
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        return plain->toPlainText();
    }
    return {};
}

}  // namespace

bool checkFreeTexts(DesignerDialog& dialog, std::initializer_list<QWidget*> fields)
{
    for (QWidget* field : fields) {
        if (field == nullptr) {
            continue;
        }
        // A non-empty result names the offending character, which is put into the message.
        const std::string bad = UnkeptCharacter(fieldText(field).toStdString());
        if (bad.empty()) {
            continue;
        }
        const QString ch = QString::fromStdString(bad);
        // fail shows the error box, moves the focus to the field and returns false, so later
        // fields are not checked.
        return dialog.fail(field, dialog.text("The character \"%1\" cannot be kept in a project file. Please remove it "
                                              "or use another character.",
                                              "Le caract\xc3\xa8re \"%1\" ne peut pas \xc3\xaatre conserv\xc3\xa9 dans un "
                                              "fichier projet. Veuillez le supprimer ou utiliser un autre caract\xc3\xa8re.")
                                      .arg(ch));
    }
    return true;
}

}  // namespace brv
