#include "platform/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zembrel::platform::qt {

void loadQtTranslations()
{
    auto* application = QCoreApplication::instance();
    if (application == nullptr || application->findChild<QTranslator*>(QStringLiteral("qtbase")) != nullptr)
        return;
    auto* translator = new QTranslator(application);
    translator->setObjectName(QStringLiteral("qtbase"));
    // qtbase_<language>: the widgets' own texts, for the first of the locale's languages that
    // has one.
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace zembrel::platform::qt
