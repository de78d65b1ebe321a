#pragma once
// Pictures of the data module's image lists (bitmaps with a mask colour) as Qt pixmaps and icons.

#include <QIcon>
#include <QPixmap>

namespace qv {

class TQV;
struct ImageEntry;

class CImageListIcons {
public:
    // Entry index of the named list at 100 %; a null pixmap when missing.
    static QPixmap Pixmap(const TQV& data, const char* list, int index);
    // The same picture for any screen: the bitmap serves 100 %, and its vector twin, where the
    // entry has one, is drawn at the larger sizes a scaled screen asks for. Null when missing.
    static QIcon Icon(const TQV& data, const char* list, int index);
    static QIcon Icon(const ImageEntry& entry);
};

}  // namespace qv
