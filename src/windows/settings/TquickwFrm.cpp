/*
 * A tool window of ten edit fields mirroring CQuickPhrases: FillFields copies the phrases in at
 * construction and every hide copies them back with StoreFields. Losing activation hides the
 * window, so leaving it also saves. Releasing the mouse on a label hands that field's text,
 * converted to cp1251, to phraseHandler.
 */
#include "windows/settings/TquickwFrm.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "chat/CQuickPhrases.h"
#include "core/CLocalizer.h"
#include "core/Cp1251.h"

namespace qv {

TquickwFrm::TquickwFrm(CQuickPhrases& phrases, QWidget* parent) : QWidget(parent, Qt::Tool), phrases_(phrases) {
    setWindowTitle(QString::fromStdString(LangText(165)));
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    for (int n = 0; n < 10; ++n) {
        auto* field = new QLineEdit(this);
        // The names "Edit<n>" and "Label<n>" matter: eventFilter reads the number back out of the
        // label's name.
        field->setObjectName(QStringLiteral("Edit%1").arg(n));
        field->setMinimumWidth(377);
        auto* label = new QLabel(QStringLiteral("Ctrl+NUM%1").arg(n), this);
        label->setObjectName(QStringLiteral("Label%1").arg(n));
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(QStringLiteral("Вставить фразу в строку чата"));
        label->setBuddy(field);
        // The window filters each label's events to catch a click on it.
        label->installEventFilter(this);
        field->setAccessibleName(label->text());
        grid->addWidget(field, n, 0);
        grid->addWidget(label, n, 1);
        fields_[static_cast<size_t>(n)] = field;
        labels_[static_cast<size_t>(n)] = label;
    }
    FillFields();
}

void TquickwFrm::FillFields() {
    for (int n = 0; n < 10; ++n) fields_[static_cast<size_t>(n)]->setText(QString::fromStdString(phrases_.Phrase(n)));
}

void TquickwFrm::StoreFields() {
    for (int n = 0; n < 10; ++n) phrases_.SetPhrase(n, fields_[static_cast<size_t>(n)]->text().toStdString());
}

std::string TquickwFrm::Phrase(int n) const {
    // Numbers outside 0..9 give an empty string, so eventFilter calls no handler.
    if (n < 0 || n >= 10) return {};
    return Cp1251::FromUtf8(fields_[static_cast<size_t>(n)]->text().toStdString());
}

bool TquickwFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        // The label's name from its sixth character on is the phrase number.
        bool ok = false;
        // For "Label7", mid(5) is "7" and n is 7; a name that does not parse leaves ok false and
        // no phrase.
        const int n = watched->objectName().mid(5).toInt(&ok);
        const std::string phrase = ok ? Phrase(n) : std::string();
        if (!phrase.empty() && phraseHandler) phraseHandler(phrase);
        // Every mouse release on a label is consumed, even when nothing is sent.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TquickwFrm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Hiding only a visible window keeps an activation change while hidden from doing anything;
    // the hide then stores the fields.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) hide();
}

void TquickwFrm::hideEvent(QHideEvent* event) {
    StoreFields();
    QWidget::hideEvent(event);
}

}  // namespace qv
