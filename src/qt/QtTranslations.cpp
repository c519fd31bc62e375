#include "qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace pendrel::qt {

bool UseQtTranslations(bool german)
{
    static QPointer<QTranslator> installed;
    delete installed;  // leaves the application's list of translators as it deletes itself
    if (!german) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Only from Qt's own folder of translations.
    if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

}  // namespace pendrel::qt
