#pragma once
// Pictures of the data module's image lists (bitmaps with a mask colour) as Qt pixmaps.

#include <QPixmap>

namespace qv {

class TQV;

class CImageListIcons {
public:
    // Entry index of the named list; a null pixmap when missing.
    static QPixmap Pixmap(const TQV& data, const char* list, int index);
};

}  // namespace qv
