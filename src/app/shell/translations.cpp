#include "shell/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace brv {

namespace {

// One translator for the whole program, created on the first switch to
// French and kept (loading it again on every switch would read the file
// again for nothing).
QTranslator* frenchTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto t = std::make_unique<QTranslator>();
        // qtbase holds the texts of the widgets and dialogs.
        if (t->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            translator = std::move(t);
        }
    }
    return translator.get();
}

bool installed = false;

}  // namespace

bool applyQtTranslations(Language language)
{
    auto* app = QCoreApplication::instance();
    if (app == nullptr) {
        return false;
    }
    // The platform's own file dialogs follow the system's language, not the
    // designer's: Qt's dialogs are used whenever the two differ.
    const bool systemFrench = QLocale::system().language() == QLocale::French;
    const bool french = language == Language::French;
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, systemFrench != french);

    QTranslator* t = french ? frenchTranslator() : nullptr;
    if (french) {
        if (t == nullptr) {
            return false;
        }
        if (!installed) {
            installed = QCoreApplication::installTranslator(t);
        }
        return installed;
    }
    if (installed) {
        if (QTranslator* fr = frenchTranslator()) {
            QCoreApplication::removeTranslator(fr);
        }
        installed = false;
    }
    return true;
}

bool qtTranslationsInstalled()
{
    return installed;
}

}  // namespace brv
