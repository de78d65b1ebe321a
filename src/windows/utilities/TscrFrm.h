#pragma once
// The screenshot window: the screen frozen as a picture covers the whole screen; two clicks
// draw a rectangle, whose inside is saved through the save dialog as JPG, GIF, PNG or BMP.
// Where the display server does not let programs copy the screen (offscreen, Wayland, a black
// copy) the picture comes from the desktop's screenshot portal, else it is the program's own
// window in view, drawn by the program itself; with neither the window is not shown and the
// user is told so.

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "core/CScreenSelection.h"

namespace qv {

class CScreenshotPortal;

class TscrFrm : public QWidget {
    Q_OBJECT
public:
    // screenshotFolder: where the save dialog opens (the program folder's ScreenShorts).
    explicit TscrFrm(QString screenshotFolder, QWidget* parent = nullptr);

    // Copies the primary screen, else asks the desktop's portal, else takes the program's own
    // window in view. False when none can be had or the player refused the portal; reason then
    // says why.
    bool Freeze(QString* reason);
    // The portal asked where the screen cannot be copied (the session bus's when none is set).
    void SetPortal(CScreenshotPortal* portal) { portal_ = portal; }
    // How long the portal (and the player, when the desktop asks) may take.
    static constexpr int kPortalWaitMs = 60000;
    // Uses the given picture as the frozen screen.
    void Freeze(const QPixmap& picture);
    // Covers the screen with the frozen picture (after Freeze).
    void Start();

    // Why this picture is no screen copy ("" when it is one).
    static QString CaptureRefusal(const QPixmap& grabbed, const QString& platform);
    // The program's active window (else its largest one shown) drawn into a picture; null when
    // none is shown.
    static QPixmap OwnWindowPicture(const QWidget* except = nullptr);
    // The proposed file name for a time: "ddmmyy-hhnnss".
    static QString ProposedName(std::time_t time);
    // Writes an image in the format of the save dialog's filter (0 JPG, 1 GIF, 2 PNG, 3 BMP).
    static bool WriteImage(const QImage& image, const QString& path, int filter);

    // Asks where to save: the chosen file and filter (0 JPG, 1 GIF, 2 PNG, 3 BMP), nullopt when
    // cancelled. The default is the save dialog "Сохранить скриншот ...".
    struct Choice {
        QString path;
        int filter = 0;
    };
    using Chooser = std::function<std::optional<Choice>(QWidget* parent, const QString& folder, const QString& name)>;
    void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    static std::optional<Choice> SaveDialog(QWidget* parent, const QString& folder, const QString& name);

    const QPixmap& Frozen() const { return frozen_; }
    const CScreenSelection& Selection() const { return selection_; }

signals:
    // A picture was saved (path), or the window closed without one (empty).
    void finished(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Save();
    void Release(const QString& path);

    QString folder_;
    Chooser chooser_ = SaveDialog;
    QPixmap frozen_;
    bool wholeScreen_ = false;  // the picture is the portal's copy of the whole screen
    bool asking_ = false;       // the portal's answer is awaited
    CScreenSelection selection_;
    CScreenshotPortal* portal_ = nullptr;
};

}  // namespace qv
