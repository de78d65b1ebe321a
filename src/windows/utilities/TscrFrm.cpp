/*
 * Frameless, always-on-top window for picking a screen region and saving it. Freeze takes a
 * picture, first of the screen, else from the desktop portal, else of the program's own window.
 * Start shows that picture at its size, and clicks go through CScreenSelection. When the selection
 * finishes, Save cuts out the region, asks chooser_ for a path and a format, and writes the file.
 * Release then hides the window and emits finished with the path, which is empty when nothing was
 * saved. Freeze must come before Start, and frozen_ holds the picture until Release.
 */
#include "windows/utilities/TscrFrm.h"

#include <QDir>
#include <QFileDialog>
#include <QApplication>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>

#include "core/AppFolders.h"
#include "core/CDateTimeFormat.h"
#include "core/CGifWriter.h"
#include "core/MessageBoxes.h"
#include "qt/CScreenshotPortal.h"

namespace qv {

namespace {

// The two tables pair by index, and that index is the filter number WriteImage takes: 0 JPG, 1
// GIF, 2 PNG, 3 BMP.
const char* const kFilters[] = {"JPG файлы (*.jpg)", "GIF файлы (*.gif)", "PNG файлы (*.png)", "BMP файлы (*.bmp)"};
const char* const kSuffixes[] = {"jpg", "gif", "png", "bmp"};

// The alpha byte is masked off. An image with no pixels counts as all black.
bool AllBlack(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0) return false;
    }
    return true;
}

}  // namespace

TscrFrm::TscrFrm(QString screenshotFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      folder_(std::move(screenshotFolder)) {
    setWindowTitle(QStringLiteral("Скриншот ..."));
    setAccessibleDescription(QStringLiteral("Два щелчка выделяют область для сохранения; Esc закрывает."));
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
}

// Returns an empty string when the grab can be used. The offscreen and minimal platforms are
// refused outright, and a null or all-black grab is treated as a refusal.
QString TscrFrm::CaptureRefusal(const QPixmap& grabbed, const QString& platform) {
    const QString refused =
        QStringLiteral("Снимок экрана невозможен: графическая система «%1» не даёт программам копировать экран.")
            .arg(platform);
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return refused;
    if (grabbed.isNull() || AllBlack(grabbed.toImage())) return refused;
    return {};
}

QPixmap TscrFrm::OwnWindowPicture(const QWidget* except) {
    // The active window, else the largest one shown: what the player was looking at.
    QWidget* chosen = QApplication::activeWindow();
    // The active window is dropped if it is the excluded one or is hidden.
    if (chosen == except || (chosen && !chosen->isVisible())) chosen = nullptr;
    if (!chosen) {
        qint64 area = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Skips the excluded widget, hidden and minimized windows, and tooltips. On equal
            // areas the first window found is kept.
            if (w == except || !w->isVisible() || w->isMinimized() || (w->windowFlags() & Qt::ToolTip) == Qt::ToolTip) continue;
            const qint64 a = qint64(w->width()) * w->height();
            if (a > area) area = a, chosen = w;
        }
    }
    return chosen ? chosen->grab() : QPixmap();
}

// reason is written only when false is returned, and only if it is non-null.
bool TscrFrm::Freeze(QString* reason) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap grabbed = screen ? screen->grabWindow(0) : QPixmap();
    const QString refusal = CaptureRefusal(grabbed, QGuiApplication::platformName());
    if (refusal.isEmpty()) {
        Freeze(grabbed);
        return true;
    }
    // A display that keeps the screen to itself (Wayland) hands it out through the desktop's
    // portal, which may ask the player first.
    CScreenshotPortal sessionPortal;
    // Uses portal_ when it is set, else a portal local to this call.
    CScreenshotPortal& portal = portal_ ? *portal_ : sessionPortal;
    if (asking_) {
        // The menu stays usable while the desktop asks the player; one question at a time.
        if (reason) *reason = QStringLiteral("Снимок экрана уже запрошен: ответьте рабочему столу.");
        return false;
    }
    if (portal.Available()) {
        asking_ = true;
        QString why;
        const QImage shot = portal.Take(kPortalWaitMs, &why);
        asking_ = false;
        if (!shot.isNull()) {
            QPixmap picture = QPixmap::fromImage(shot);
            // The portal's picture has the screen's pixels; the window covers its points.
            if (screen && screen->geometry().width() > 0 && shot.width() > screen->geometry().width())
                picture.setDevicePixelRatio(qreal(shot.width()) / screen->geometry().width());
            Freeze(picture);
            // Set after Freeze(picture), because that call clears it.
            wholeScreen_ = true;
            return true;
        }
        // The player said no: nothing more is tried.
        if (portal.Cancelled()) {
            if (reason) *reason = why;
            return false;
        }
    }
    // Without a portal the program still draws its own windows into a picture: the player's
    // selection then comes from that.
    const QPixmap own = OwnWindowPicture(this);
    if (!own.isNull()) {
        Freeze(own);
        return true;
    }
    if (reason) *reason = refusal;
    return false;
}

// A new picture always drops any old selection and the full-screen mode.
void TscrFrm::Freeze(const QPixmap& picture) {
    frozen_ = picture;
    selection_ = CScreenSelection();
    wholeScreen_ = false;
}

void TscrFrm::Start() {
    const QSize size = frozen_.deviceIndependentSize().toSize();
    setGeometry(0, 0, size.width(), size.height());
    // The portal's whole screen is covered the way such a display allows: full screen (it
    // places ordinary windows itself).
    if (wholeScreen_) showFullScreen();
    else show();
    raise();
    activateWindow();
}

QString TscrFrm::ProposedName(std::time_t time) {
    return QString::fromStdString(CDateTimeFormat::FormatLocal("ddmmyy-hhnnss", time));
}

// GIF goes through CGifWriter from RGB32 pixels. QSaveFile commits only after a complete write,
// and an empty encoding returns false. The other formats use QImageWriter. A filter outside 0–3
// returns false.
bool TscrFrm::WriteImage(const QImage& image, const QString& path, int filter) {
    if (filter == 1) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        std::vector<uint32_t> pixels(static_cast<std::size_t>(rgb.width()) * static_cast<std::size_t>(rgb.height()));
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            // pixels holds the rows back to back, width entries each.
            std::copy(line, line + rgb.width(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgb.width());
        }
        const std::string gif = CGifWriter::Encode(rgb.width(), rgb.height(), pixels);
        QSaveFile file(path);
        return !gif.empty() && file.open(QIODevice::WriteOnly) &&
               file.write(gif.data(), static_cast<qint64>(gif.size())) == static_cast<qint64>(gif.size()) &&
               file.commit();
    }
    static const char* const kFormats[] = {"JPG", nullptr, "PNG", "BMP"};
    if (filter < 0 || filter > 3) return false;
    QImageWriter writer(path, kFormats[filter]);
    return writer.write(image);
}

void TscrFrm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, frozen_);
    if (!selection_.Selecting()) return;
    const CScreenSelection::Rect r = selection_.Frame();
    // normalized() keeps the frame valid when the selection is dragged up or left.
    const QRect frame = QRect(QPoint(r.x, r.y), QSize(r.width, r.height)).normalized();
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(frame);
    // A dashed black line over a solid white one keeps the frame visible on any background.
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(frame);
}

void TscrFrm::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // A press that finishes the selection saves; any other press only repaints.
    if (selection_.Press(p.x(), p.y()) == CScreenSelection::Click::Finished) Save();
    else update();
}

void TscrFrm::mouseMoveEvent(QMouseEvent* event) {
    if (!selection_.Selecting()) return;
    const QPoint p = event->position().toPoint();
    selection_.Move(p.x(), p.y());
    update();
}

void TscrFrm::keyPressEvent(QKeyEvent* event) {
    // Esc ends the session with an empty path, so nothing is saved.
    if (event->key() == Qt::Key_Escape) Release({});
    else QWidget::keyPressEvent(event);
}

void TscrFrm::Save() {
    const auto inside = selection_.Inside();
    if (!inside) return Release({});
    const qreal ratio = frozen_.devicePixelRatio();
    // Converts window points to picture pixels. For example, a region at 10,20 sized 100x50 with
    // ratio 2 becomes 20,40 sized 200x100.
    const QRect source(qRound(inside->x * ratio), qRound(inside->y * ratio), qRound(inside->width * ratio),
                       qRound(inside->height * ratio));
    const QImage picture = frozen_.copy(source).toImage();

    // The folder is made before the dialog opens it as the starting folder.
    MakePrivateFolder(folder_.toStdString());
    const std::optional<Choice> choice = chooser_(this, folder_, ProposedName(std::time(nullptr)));
    if (!choice) return Release({});
    const QString path = choice->path;
    const int filter = choice->filter;
    // A failed write shows the error and still releases with an empty path.
    if (!WriteImage(picture, path, filter)) {
        ShowError("Не удалось сохранить скриншот в файл " + path.toStdString());
        return Release({});
    }
    Release(path);
}

std::optional<TscrFrm::Choice> TscrFrm::SaveDialog(QWidget* parent, const QString& folder, const QString& name) {
    QFileDialog dialog(parent, QStringLiteral("Сохранить скриншот ..."), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const char* f : kFilters) filters << QString::fromUtf8(f);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    dialog.selectFile(name);
    // Changing the filter changes the suffix added to a name typed without one. An unknown filter
    // (index -1) falls back to jpg.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
        dialog.setDefaultSuffix(QString::fromUtf8(kSuffixes[std::max<qsizetype>(0, filters.indexOf(filter))]));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The returned filter index follows the same table as kFilters, with -1 raised to 0.
    return Choice{dialog.selectedFiles().constFirst(),
                  std::max<int>(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())))};
}

// Clears the picture and selection before hiding, so the next session has to Freeze again.
void TscrFrm::Release(const QString& path) {
    frozen_ = QPixmap();
    selection_ = CScreenSelection();
    hide();
    emit finished(path);
}

}  // namespace qv
