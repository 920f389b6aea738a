/*
 * Shows a text file read-only: the constructor reads the start of the file and converts it with
 * textOf. It fills a fixed-pitch, non-wrapping field above a default Close button. If the file
 * cannot be opened, the field holds a message naming the path instead.
 */
#include "build/text_view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "kit/texts.h"
#include "text/cp1252.h"
#include "text/language.h"

namespace brv {

namespace {

// A log or a source larger than this is shown up to this size.
constexpr qint64 kMaxShownBytes = 16 * 1024 * 1024;

}  // namespace

QString TextFileView::textOf(const QByteArray& bytes)
{
    // The bytes go through the Windows-1252 conversion first, because QString::fromStdString reads
    // its input as UTF-8.
    const std::string utf8 = cp1252::toUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    QString text = QString::fromStdString(utf8);
    // CR LF has to be replaced before lone CR: in the other order "a\r\nb" would become "a\n\nb",
    // with an empty extra line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

TextFileView::TextFileView(const QString& path, Language language, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTextView"));
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - Brenvik"));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("TextView"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setAccessibleName(QFileInfo(path).fileName());

    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // Only the first kMaxShownBytes (16 MiB) are read, so a larger file is cut off there,
        // possibly in the middle of a line.
        text_->setPlainText(textOf(file.read(kMaxShownBytes)));
    } else {
        text_->setPlainText(pick(language, "The file %1 cannot be read.", "Le fichier %1 ne peut pas \xc3\xaatre lu.")
                                .arg(QDir::toNativeSeparators(path)));
    }

    close_ = new QPushButton(pick(language, "&Close", "&Fermer"), this);
    close_->setObjectName(QStringLiteral("CloseButton"));
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    resize(720, 420);
}

QString TextFileView::shownText() const
{
    return text_->toPlainText();
}

}  // namespace brv
