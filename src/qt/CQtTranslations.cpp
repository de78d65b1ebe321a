/*
 * Installs Qt's own Russian catalogues into the application. For each catalogue name, a translator
 * owned by the application loads name_ru from the given folder or the default one. Only
 * translators that both load and install are kept and reported.
 */
#include "qt/CQtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qv {

QStringList CQtTranslations::CatalogueNames() {
    return {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")};
}

QString CQtTranslations::Folder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QStringList CQtTranslations::Install(QCoreApplication* app, const QString& folder) {
    QStringList installed;
    if (!app) return installed;
    const QString from = folder.isEmpty() ? Folder() : folder;
    for (const QString& name : CatalogueNames()) {
        // The program speaks Russian whatever the desktop's language, so Qt's texts do too.
        auto* translator = new QTranslator(app);
        // e.g. "qtbase" loads qtbase_ru from the folder; when the load or the install fails, the
        // translator is deleted at once instead of being left to the application.
        if (translator->load(name + QStringLiteral("_ru"), from) && QCoreApplication::installTranslator(translator)) {
            installed << name;
        } else {
            delete translator;
        }
    }
    return installed;
}

}  // namespace qv
