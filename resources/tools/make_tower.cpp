// Draws the page library's picture of the tower (pages/img/tower.jpg) with Qt:
//   g++ -std=c++17 -fPIC make_tower.cpp -o make_tower $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen ./make_tower ../pages/img/tower.jpg
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QFont>
// Paints a 460×600 picture of a five-floor tower onto an RGB32 image and saves it to the first
// argument's path, in the format named by an optional second argument or else JPEG, at quality 88.
// A sky gradient, a ground strip and a centred title come first. A loop then draws each floor from
// the top down: its rectangle, windows or door, a number on the wall, a leader line, and two label
// lines taken from floors and notes at the same index. A caption on the ground comes last, and the
// exit status is 0 only when saving succeeds.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QImage img(460, 600, QImage::Format_RGB32);
    img.fill(QColor(0xf4, 0xf1, 0xe8));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // sky band and ground
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor(0x9f, 0xb8, 0xd8));
    sky.setColorAt(1, QColor(0xe8, 0xe2, 0xd0));
    // The sky stops at y=560, so the ground strip below takes the last 40 rows; the gradient still
    // spans 600 rows.
    p.fillRect(0, 0, 460, 560, sky);
    p.fillRect(0, 560, 460, 40, QColor(0x7a, 0x6a, 0x4a));
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(24);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x5b, 0x3a, 0x12));
    p.drawText(QRect(0, 8, 460, 32), Qt::AlignCenter, QStringLiteral("Башня смерти"));
    // tower body
    const int left = 40, right = 230, top = 110, floorH = 86;
    QStringList floors = {QStringLiteral("Вершина: Зал победителя"), QStringLiteral("4 этаж: Оружейная"),
                          QStringLiteral("3 этаж: Лабиринт"), QStringLiteral("2 этаж: Склад припасов"),
                          QStringLiteral("1 этаж: Врата и жребий")};
    QStringList notes = {QStringLiteral("последний выживший"), QStringLiteral("лучшее оружие, 2 сундука"),
                         QStringLiteral("ловушки, тупики"), QStringLiteral("эликсиры, свитки"),
                         QStringLiteral("все входят без вещей")};
    // battlements
    p.setPen(QPen(QColor(0x4a, 0x40, 0x36), 2));
    // With x stepping 24 from 40 while below 230, this draws 8 merlons at x=40…208, the last
    // ending at 222.
    for (int x = left; x < right; x += 24) p.fillRect(x, top - 18, 14, 18, QColor(0x8c, 0x80, 0x70));
    for (int i = 0; i < 5; ++i) {
        // Floor i starts at y=110+86·i with index 0 on top, so the five floors end at 540, above
        // the ground at 560.
        QRect r(left, top + i * floorH, right - left, floorH);
        p.fillRect(r, i % 2 ? QColor(0x9a, 0x8e, 0x7c) : QColor(0x8c, 0x80, 0x70));
        p.drawRect(r);
        // windows / door
        if (i == 4) p.fillRect(QRect(left + 75, r.bottom() - 50, 40, 50), QColor(0x3a, 0x2a, 0x1a));
        else
            for (int w = 0; w < 3; ++w) p.fillRect(QRect(left + 25 + w * 55, r.top() + 25, 18, 30), QColor(0x2c, 0x2c, 0x38));
        // floor number on the wall
        QFont n(QStringLiteral("DejaVu Sans"));
        n.setPixelSize(14);
        n.setBold(true);
        p.setFont(n);
        p.setPen(QColor(0xf0, 0xe6, 0xc8));
        // The number counts from the ground: i=4 shows "1", i=1 shows "4", and the top floor shows
        // "V" instead of 5.
        p.drawText(QRect(r.left() + 4, r.top() + 2, 30, 18), Qt::AlignLeft, i == 0 ? QStringLiteral("V") : QString::number(5 - i));
        // labels
        p.setPen(QPen(QColor(0x5b, 0x3a, 0x12), 1));
        p.drawLine(right, r.center().y(), right + 18, r.center().y());
        QFont l(QStringLiteral("DejaVu Sans"));
        l.setPixelSize(13);
        l.setBold(true);
        p.setFont(l);
        p.setPen(QColor(0x22, 0x22, 0x22));
        // The name fills the 20 pixels above the floor's middle and the note the 20 below; both
        // are 460−230−26=204 wide, ending at x=456.
        p.drawText(QRect(right + 22, r.center().y() - 22, 460 - right - 26, 20), Qt::AlignLeft | Qt::AlignVCenter, floors[i]);
        l.setBold(false);
        l.setPixelSize(12);
        p.setFont(l);
        p.setPen(QColor(0x55, 0x55, 0x55));
        p.drawText(QRect(right + 22, r.center().y(), 460 - right - 26, 20), Qt::AlignLeft | Qt::AlignVCenter, notes[i]);
        // The labels replaced the pen, and the next floor's drawRect needs the outline pen again.
        p.setPen(QPen(QColor(0x4a, 0x40, 0x36), 2));
    }
    QFont s(QStringLiteral("DejaVu Sans"));
    s.setPixelSize(12);
    p.setFont(s);
    p.setPen(QColor(0xf0, 0xe6, 0xc8));
    p.drawText(QRect(10, 566, 440, 30), Qt::AlignCenter,
               QStringLiteral("Вход с 4 уровня · ставка 5 кр. · вещи выдаются в башне"));
    // Painting must be finished before the image is saved.
    p.end();
    return img.save(argv[1], argc > 2 ? argv[2] : "JPEG", 88) ? 0 : 1;
}
