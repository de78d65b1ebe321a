#pragma once
// Qt's own texts (the standard buttons of boxes, the file dialog, the text fields' edit menu,
// the engine's page menu) in Russian, like every text of the program. They come from the
// catalogues Qt installs in its translations folder.

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace qv {

class CQtTranslations {
public:
    // The catalogues loaded: qtbase (widgets and dialogs) and qtwebengine (the page menu).
    static QStringList CatalogueNames();
    // Qt's translations folder (QLibraryInfo::TranslationsPath).
    static QString Folder();
    // Loads each catalogue's Russian file from folder (Folder() when empty) and installs it in
    // app; the translators live as long as app. Returns the names that were installed (a missing
    // file is left out, so Qt's own English stays for it).
    static QStringList Install(QCoreApplication* app, const QString& folder = {});
};

}  // namespace qv
