/*
 * Loads one entry of a named image list from its file as a pixmap and masks out the entry's
 * transparent colour; an unknown list, an out-of-range index or an unreadable file gives a null
 * pixmap.
 */
#include "mainwindow/panels/CImageListIcons.h"

#include <QBitmap>

#include "core/TQV.h"

namespace qv {

QPixmap CImageListIcons::Pixmap(const TQV& data, const char* list, int index) {
    const ImageList* images = data.FindImageList(list);
    if (!images || index < 0 || index >= static_cast<int>(images->entries.size())) return {};
    const ImageEntry& e = images->entries[static_cast<size_t>(index)];
    QPixmap pixmap(QString::fromStdString(e.path));
    if (pixmap.isNull()) return pixmap;
    // Mask colours are written 0xBBGGRR.
    const QColor mask(e.mask & 0xFF, (e.mask >> 8) & 0xFF, (e.mask >> 16) & 0xFF);
    pixmap.setMask(pixmap.createMaskFromColor(mask, Qt::MaskInColor));
    return pixmap;
}

}  // namespace qv
