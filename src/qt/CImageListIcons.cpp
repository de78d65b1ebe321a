#include "qt/CImageListIcons.h"

#include <QBitmap>
#include <QImageReader>

#include "core/TQV.h"

namespace qv {

namespace {

const ImageEntry* Entry(const TQV& data, const char* list, int index) {
    const ImageList* images = data.FindImageList(list);
    if (!images || index < 0 || index >= static_cast<int>(images->entries.size())) return nullptr;
    return &images->entries[static_cast<size_t>(index)];
}

QPixmap Twin(const ImageEntry& e, int side) {
    if (e.vectorPath.empty()) return {};
    QImageReader reader(QString::fromStdString(e.vectorPath));
    reader.setScaledSize(QSize(side, side));
    return QPixmap::fromImage(reader.read());
}

QPixmap Masked(const ImageEntry& e) {
    const QImage image(QString::fromStdString(e.path));
    if (image.isNull()) return {};
    // Mask colours are written 0xBBGGRR.
    const QColor mask(e.mask & 0xFF, (e.mask >> 8) & 0xFF, (e.mask >> 16) & 0xFF);
    // A picture shared by lists of different mask colours holds only one of them; under the
    // other its background would stay as a box, so its twin stands in where there is one.
    bool masks = false;
    for (int y = 0; y < image.height() && !masks; ++y)
        for (int x = 0; x < image.width() && !masks; ++x) masks = image.pixelColor(x, y).rgb() == mask.rgb();
    if (!masks) {
        const QPixmap twin = Twin(e, image.width());
        if (!twin.isNull()) return twin;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(mask, Qt::MaskInColor));
    return pixmap;
}

}  // namespace

QPixmap CImageListIcons::Pixmap(const TQV& data, const char* list, int index) {
    const ImageEntry* e = Entry(data, list, index);
    return e ? Masked(*e) : QPixmap();
}

QIcon CImageListIcons::Icon(const TQV& data, const char* list, int index) {
    const ImageEntry* e = Entry(data, list, index);
    return e ? Icon(*e) : QIcon();
}

QIcon CImageListIcons::Icon(const ImageEntry& entry) {
    QIcon icon;
    const QPixmap base = Masked(entry);
    if (base.isNull()) return icon;
    icon.addPixmap(base);
    if (entry.vectorPath.empty()) return icon;
    // 125 % ... 400 % of the 16 px picture (and of the 32 px one the tray may ask for at 100 %);
    // the icon picks the nearest and scales only between these.
    for (const int side : {20, 24, 28, 32, 40, 48, 64}) {
        const QPixmap twin = Twin(entry, side);
        if (twin.isNull()) break;  // no vector support: the bitmap alone
        icon.addPixmap(twin);
    }
    return icon;
}

}  // namespace qv
