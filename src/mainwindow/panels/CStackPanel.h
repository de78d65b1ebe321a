#pragma once
// The right-hand column of the frame (300 pixels wide) with its grip at the left: it holds the
// panels given to it (the tracked characters view) one under another, each under its caption.
// Collapsed to the grip, it shows only the grip.

#include <QFrame>

class QVBoxLayout;

namespace qv {

class CGrip;

class CStackPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;

    explicit CStackPanel(QWidget* parent = nullptr);

    // A stack panel at the right of neighbour, in the box layout of neighbour's parent (or, for
    // a window's central widget, in a row made for the two).
    static CStackPanel* PlaceBeside(QWidget& neighbour);

    // Shows panel under its caption; the caption goes when the panel is deleted.
    void AddPanel(QWidget* panel, const QString& caption);
    int PanelCount() const;
    QWidget* Content() const { return content_; }
    CGrip* Grip() const { return grip_; }
    bool Collapsed() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CGrip* grip_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* stack_ = nullptr;
};

}  // namespace qv
