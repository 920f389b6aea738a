/*
 * Builds and drives the modal dialog that reports a failed assembler run. The constructor lays out
 * a status label, a hidden five-column error list and the buttons. setEntries then fills the list,
 * sizes it and picks the file that "View source" opens. The list's current row decides, through
 * onMap, whether the map button is enabled. Choosing a row hands its object to the showObject_
 * callback, and the dialog closes only when that callback succeeds. Viewing a file first tries the
 * configured editor through the launcher and otherwise opens an in-process TextFileView.
 * showSourceObjectOnMap is the usual callback: it maps a source object to an entry of the main
 * window's object lists.
 */
#include "build/compile_result.h"
#include "build/text_view.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "build/build.h"
#include "editors/object_list.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "shell/main_window.h"

namespace brv {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// The widest the list grows to show its lines whole.
constexpr int kMaxListWidth = 900;
// The list's minimum width is clamped between kMinListWidth and kMaxListWidth. Its minimum height
// reserves at most kListRows rows. kColumnGap pixels are added to each column after it is fitted
// to its contents.
constexpr int kMinListWidth = 560;
constexpr int kListRows = 8;
constexpr int kColumnGap = 12;

}  // namespace

// sourceToView_ starts as the source file itself and changes only when setEntries finds the file
// of the first error.
CompileResultWindow::CompileResultWindow(const QString& bglName, const QString& status, const QString& logPath,
                                         const QString& sourcePath, const QString& textEditor, Launcher& launcher,
                                         Language language, QWidget* parent)
    : QDialog(parent),
      logPath_(logPath),
      sourcePath_(sourcePath),
      sourceToView_(sourcePath),
      textEditor_(textEditor),
      launcher_(launcher),
      language_(language)
{
    setObjectName(QStringLiteral("CompileResultWindow"));
    setWindowTitle(QString::fromLatin1(kMessageTitle));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const bool fr = language == Language::French;

    label_ = new QLabel(qs(compileResultText(bglName.toStdString(), status.toStdString(), language)), this);
    label_->setObjectName(QStringLiteral("LabelStatus"));
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ListErrors"));
    list_->setColumnCount(ColumnCount);
    // "Type" and "Message" are the same words in French.
    list_->setHeaderLabels({QStringLiteral("Type"), fr ? QStringLiteral("Fichier") : QStringLiteral("File"),
                            fr ? QStringLiteral("Ligne") : QStringLiteral("Line"),
                            fr ? QStringLiteral("Objet") : QStringLiteral("Object"), QStringLiteral("Message")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAccessibleName(fr ? QStringLiteral("Erreurs de compilation") : QStringLiteral("Compilation errors"));
    // The list stays hidden until fillList has at least one entry to show.
    list_->hide();

    viewErrors_ = new QPushButton(fr ? QStringLiteral("&Voir erreurs") : QStringLiteral("&View errors"), this);
    viewErrors_->setObjectName(QStringLiteral("CommandErrors"));
    viewSource_ = new QPushButton(fr ? QStringLiteral("Voir &Source") : QStringLiteral("View &source"), this);
    viewSource_->setObjectName(QStringLiteral("CommandSource"));
    showObjectButton_ =
        new QPushButton(fr ? QStringLiteral("Voir sur la &carte") : QStringLiteral("Show on &map"), this);
    showObjectButton_->setObjectName(QStringLiteral("CommandShowObject"));
    // The map button stays hidden and disabled until there are entries and the current one lies on
    // the map. With auto-default off, giving it focus does not take the default role from Ok.
    showObjectButton_->setAutoDefault(false);
    showObjectButton_->setEnabled(false);
    showObjectButton_->hide();
    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    ok_->setObjectName(QStringLiteral("CommandOk"));
    ok_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(viewErrors_);
    buttons->addWidget(viewSource_);
    buttons->addWidget(showObjectButton_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(viewErrors_, &QPushButton::clicked, this, [this] { viewErrors(); });
    connect(viewSource_, &QPushButton::clicked, this, [this] { viewSource(); });
    // With no current item the index is -1, which onMap rejects, so the click does nothing.
    connect(showObjectButton_, &QPushButton::clicked, this,
            [this] { chooseEntry(list_->indexOfTopLevelItem(list_->currentItem())); });
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { chooseEntry(list_->indexOfTopLevelItem(item)); });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { followCurrent(); });
    // Escape closes the window as "&Ok" does (QDialog's reject).
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    // Sizes the dialog to its layout before it is first shown; fillList calls this again once the
    // list is filled.
    place();
}

void CompileResultWindow::place()
{
    // Centres the dialog over the parent's frame. For example, a frame centred at (500,400) and a
    // 300x200 dialog move the dialog to (350,300).
    adjustSize();
    if (parentWidget() != nullptr) {
        move(parentWidget()->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    }
}

QString CompileResultWindow::text() const
{
    return label_->text();
}

void CompileResultWindow::viewErrors()
{
    view(logPath_);
}

void CompileResultWindow::viewSource()
{
    view(sourceToView_);
}

void CompileResultWindow::view(const QString& path)
{
    const Command c = textViewerCommand(textEditor_, {path});
    // An empty command means no viewer is set up; a viewer that cannot start falls through to the
    // built-in view just like a missing one.
    if (!c.isEmpty() && launcher_.startDetached(c)) {
        return;
    }
    // No viewer on the host that shows the CR LF lines as lines: the
    // designer shows the file itself, beside this window.
    auto* v = new TextFileView(path, language_, this);
    // The view deletes itself when closed, and ownView_, a QPointer, then reads null.
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->show();
    ownView_ = v;
}

void CompileResultWindow::setEntries(std::vector<ErrorEntry> entries)
{
    entries_ = std::move(entries);
    // firstErrorFile receives the source path to fall back on, so "View source" always has a file.
    sourceToView_ = qs(firstErrorFile(entries_, sourcePath_.toStdString()));
    fillList();
}

void CompileResultWindow::fillList()
{
    const bool fr = language_ == Language::French;
    list_->clear();
    for (const ErrorEntry& e : entries_) {
        QString type;
        // A line of any other severity leaves the Type column empty.
        if (e.log.severity == LogSeverity::Error) {
            type = fr ? QStringLiteral("Erreur") : QStringLiteral("Error");
        } else if (e.log.severity == LogSeverity::Warning) {
            type = fr ? QStringLiteral("Avertissement") : QStringLiteral("Warning");
        }
        auto* item = new QTreeWidgetItem(list_);
        item->setText(ColType, type);
        item->setText(ColFile, qs(e.log.file));
        // A line number of 0 or less, meaning the log gave none, shows as a blank cell.
        item->setText(ColLine, e.log.line > 0 ? QString::number(e.log.line) : QString());
        item->setTextAlignment(ColLine, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(ColObject, qs(sourceObjectName(e.object, language_)));
        // A line that is no error or warning shows as the log writes it.
        item->setText(ColMessage, e.log.severity == LogSeverity::Other ? qs(e.log.text) : qs(e.log.message));
        item->setToolTip(ColMessage, qs(e.log.text));
    }
    const bool any = !entries_.empty();
    list_->setVisible(any);
    showObjectButton_->setVisible(any);
    if (any) {
        // The starting width counts the frame on both sides plus 4 pixels of slack. For example,
        // with a frame of 1 and fitted columns of 60, 150, 40, 120 and 400, the gaps bring the
        // total to 830 + 6 = 836. That lies inside 560..900; a total of 1000 would be cut to 900.
        int width = 2 * list_->frameWidth() + 4;
        for (int c = 0; c < ColumnCount; ++c) {
            // A little room between one column's text and the next.
            list_->resizeColumnToContents(c);
            list_->setColumnWidth(c, list_->columnWidth(c) + kColumnGap);
            width += list_->columnWidth(c);
        }
        list_->setMinimumWidth(std::clamp(width, kMinListWidth, kMaxListWidth));
        const int rows = std::min<int>(kListRows, static_cast<int>(entries_.size()));
        // Reserves one spare row below the shown ones. Three entries get 4 row heights; twenty
        // entries get kListRows + 1 = 9.
        list_->setMinimumHeight(list_->header()->sizeHint().height() + 2 * list_->frameWidth() + 4 +
                                (rows + 1) * list_->sizeHintForRow(0));
        // Making the first row current lets followCurrent enable the map button at once when that
        // row lies on the map.
        list_->setCurrentItem(list_->topLevelItem(0));
    }
    // Also runs when there are no entries, so the button is then left disabled.
    followCurrent();
    place();
}

bool CompileResultWindow::onMap(int row) const
{
    // A row is on the map only when it is in range and mapSelectionOf finds a map selection for
    // its object.
    return row >= 0 && row < static_cast<int>(entries_.size()) &&
           mapSelectionOf(entries_[static_cast<std::size_t>(row)].object).has_value();
}

void CompileResultWindow::followCurrent()
{
    showObjectButton_->setEnabled(onMap(list_->indexOfTopLevelItem(list_->currentItem())));
}

bool CompileResultWindow::chooseEntry(int row)
{
    // Without a showObject_ callback no entry can be chosen, and the dialog stays open.
    if (!onMap(row) || !showObject_) {
        return false;
    }
    if (!showObject_(entries_[static_cast<std::size_t>(row)].object)) {
        return false;
    }
    // The dialog closes only after the map has actually shown the object.
    accept();
    return true;
}

bool showSourceObjectOnMap(Form1& window, const SourceObject& object)
{
    // Only objects of an open project can be shown.
    if (!window.projectOpen()) {
        return false;
    }
    // A fuel area is looked up without its number: it always maps to the first entry of the fuel
    // list. Any other part needs a model kind and a number of at least 1.
    const bool fuel = object.part == ObjectPart::FuelArea;
    const std::optional<Kind> kind = modelKindOf(object.part);
    if (!fuel && (!kind || object.number < 1)) {
        return false;
    }
    for (const ObjectListKind& k : objectListKinds()) {
        // Skips list kinds of the other sort, meaning fuel against non-fuel, or of another model
        // kind.
        if (k.fuel != fuel || (!fuel && k.kind != *kind)) {
            continue;
        }
        const int n = fuel ? 1 : object.number;
        // A number past the list's current count, for example an object deleted since generation,
        // cannot be shown.
        if (n > objectListCount(window.scenery(), k)) {
            return false;
        }
        showObjectOnMap(window, k, n);
        return true;
    }
    return false;
}

}  // namespace brv
