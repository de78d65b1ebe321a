#pragma once
// The quick phrases window: ten fields "Edit0" ... "Edit9" with the labels "Ctrl+NUM0" ...
// "Ctrl+NUM9"; a click on a label appends that phrase to the chat line. Hiding (also on losing
// the focus) writes the fields back into the phrase list.

#include <QWidget>
#include <array>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace qv {

class CQuickPhrases;

class TquickwFrm : public QWidget {
    Q_OBJECT
public:
    TquickwFrm(CQuickPhrases& phrases, QWidget* parent = nullptr);

    // The text of field n (cp1251 game text); "" when there is no such field.
    std::string Phrase(int n) const;
    // Called with the phrase (cp1251) when a label is clicked and the phrase is not empty.
    std::function<void(const std::string&)> phraseHandler;
    // The fields from the phrase list again.
    void FillFields();
    // The fields into the phrase list.
    void StoreFields();

    QLineEdit* Field(int n) const { return fields_[static_cast<size_t>(n)]; }
    QLabel* Label(int n) const { return labels_[static_cast<size_t>(n)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CQuickPhrases& phrases_;
    std::array<QLineEdit*, 10> fields_{};
    std::array<QLabel*, 10> labels_{};
};

}  // namespace qv
