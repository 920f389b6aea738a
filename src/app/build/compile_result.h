#pragma once
// The compile-result window: shown when the assembler's status is not OK.
// It states the status, lists the errors and warnings of the assembler's
// log with their file, line and the object of the project each belongs to,
// and lets the user read the log or the source in the text editor of the
// settings. Choosing an entry shows its object on the map.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "build/error_objects.h"
#include "build/text_view.h"
#include "text/language.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace brv {

class Form1;
class Launcher;
class TextFileView;
struct GalleryEntry;

class CompileResultWindow : public QDialog {
    Q_OBJECT
public:
    // Columns of the list.
    enum Column { ColType, ColFile, ColLine, ColObject, ColMessage, ColumnCount };

    // textEditor is the Text_Editor setting; the viewers are started through
    // the launcher without waiting.
    CompileResultWindow(const QString& bglName, const QString& status, const QString& logPath,
                        const QString& sourcePath, const QString& textEditor, Launcher& launcher, Language language,
                        QWidget* parent = nullptr);

    QString text() const;
    // "&View errors": the log in the text editor.
    void viewErrors();
    // "View &source": the file of the first error in the text editor (an
    // included file when the error lies there), else the source file.
    void viewSource();
    QString sourceToView() const { return sourceToView_; }

    // The log's entries with their files and objects, one line of the list
    // each. Without entries the list is not shown.
    void setEntries(std::vector<ErrorEntry> entries);
    const std::vector<ErrorEntry>& entries() const { return entries_; }
    // Shows an object on the map (selects it and centres the view on it);
    // false when the map has no such object.
    void setShowObject(std::function<bool(const SourceObject&)> show) { showObject_ = std::move(show); }
    // Chooses entry `row` of the list (a double click, Enter, "Show on
    // &map"): its object is shown on the map and the window closes. False,
    // and the window stays, when the entry names no object of the map.
    bool chooseEntry(int row);

    QTreeWidget* errorList() const { return list_; }
    QPushButton* viewErrorsButton() const { return viewErrors_; }
    QPushButton* viewSourceButton() const { return viewSource_; }
    // The designer's own view of the last file shown when the host had no
    // suitable viewer (null when none was opened).
    TextFileView* ownView() const { return ownView_; }
    QPushButton* showObjectButton() const { return showObjectButton_; }
    QPushButton* okButton() const { return ok_; }

private:
    void view(const QString& path);
    void fillList();
    void followCurrent();
    void place();
    bool onMap(int row) const;

    QString logPath_;
    QString sourcePath_;
    QString sourceToView_;
    QString textEditor_;
    Launcher& launcher_;
    Language language_;
    std::vector<ErrorEntry> entries_;
    std::function<bool(const SourceObject&)> showObject_;
    QLabel* label_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* viewErrors_ = nullptr;
    QPushButton* viewSource_ = nullptr;
    QPointer<TextFileView> ownView_;
    QPushButton* showObjectButton_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Shows an object of the generated source on the designer's map: it becomes
// the only selection (not an undo step: the selection is no part of the
// project) and the view is centred on it. False when the project has no
// such object (anymore).
bool showSourceObjectOnMap(Form1& window, const SourceObject& object);

// The window gallery: the compile-result window ("frmCompResult") gets a
// list of errors on the project's own source, and the map with the object
// of a chosen entry at its centre is added ("Form1_compResult").
void addCompileResultGallery(std::vector<GalleryEntry>& entries);

}  // namespace brv
