#include "build/compile_result.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "build/build.h"
#include "platform/launcher.h"
#include "platform/prompter.h"

namespace brv {

CompileResultWindow::CompileResultWindow(const QString& bglName, const QString& status, const QString& logPath,
                                         const QString& sourcePath, const QString& textEditor, Launcher& launcher,
                                         Language language, QWidget* parent)
    : QDialog(parent), logPath_(logPath), sourcePath_(sourcePath), textEditor_(textEditor), launcher_(launcher)
{
    setObjectName(QStringLiteral("CompileResultWindow"));
    setWindowTitle(QString::fromLatin1(kMessageTitle));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const bool fr = language == Language::French;

    label_ = new QLabel(
        QString::fromStdString(compileResultText(bglName.toStdString(), status.toStdString(), language)), this);
    label_->setObjectName(QStringLiteral("LabelStatus"));
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);

    viewErrors_ = new QPushButton(fr ? QStringLiteral("&Voir erreurs") : QStringLiteral("&View errors"), this);
    viewErrors_->setObjectName(QStringLiteral("CommandErrors"));
    viewSource_ = new QPushButton(fr ? QStringLiteral("Voir &Source") : QStringLiteral("View &source"), this);
    viewSource_->setObjectName(QStringLiteral("CommandSource"));
    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    ok_->setObjectName(QStringLiteral("CommandOk"));
    ok_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(viewErrors_);
    buttons->addWidget(viewSource_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addLayout(buttons);

    connect(viewErrors_, &QPushButton::clicked, this, [this] { viewErrors(); });
    connect(viewSource_, &QPushButton::clicked, this, [this] { viewSource(); });
    // Escape closes the window as "&Ok" does (QDialog's reject).
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    adjustSize();
    if (parent != nullptr) {
        move(parent->frameGeometry().center() - QPoint(width() / 2, height() / 2));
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
    view(sourcePath_);
}

void CompileResultWindow::view(const QString& path)
{
    const Command c = textEditorCommand(textEditor_, {path});
    if (!c.isEmpty()) {
        launcher_.startDetached(c);
    }
}

}  // namespace brv
