/*
 * Mirrors a text file of item sets in entries_ and a combo box, with combo index i standing for
 * entries_[i]. Reload reads the file and keeps only the lines that CComplectSet::FromLine accepts.
 * Add and DeleteSelected change entries_, write the whole list back with Save, and then reload it
 * from the file. Choosing a set parses its line again and hands it to onSetChosen. The load button
 * asks for a name through askCharacter and passes it on in Windows-1251.
 */
#include "windows/encyclopedia/CComplectPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

#include "core/CLocalizer.h"
#include "core/CXMLWraper.h"
#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "pages/CComplectSet.h"

namespace qv {

namespace {
QString Lang(int number) { return QString::fromStdString(LangText(number)); }
}  // namespace

CComplectPanel::CComplectPanel(std::string listFile, QWidget* parent) : QWidget(parent), file_(std::move(listFile)) {
    // This is the default prompt. The load button trims its result and ignores it when it is
    // empty.
    askCharacter = [this] { return QInputDialog::getText(this, Lang(448), Lang(449)); };
    auto* label = new QLabel(Lang(401), this);
    sets_ = new QComboBox(this);
    sets_->setAccessibleName(Lang(401));
    sets_->setMinimumContentsLength(14);
    label->setBuddy(sets_);
    load_ = new QPushButton(Lang(402), this);
    delete_ = new QPushButton(QStringLiteral("X"), this);
    QFont bold = delete_->font();
    bold.setBold(true);
    delete_->setFont(bold);
    delete_->setStyleSheet(QStringLiteral("color: #c00000;"));
    delete_->setToolTip(QStringLiteral("Удалить выбранный комплект ..."));
    delete_->setAccessibleName(QStringLiteral("Удалить выбранный комплект"));
    // The button has a fixed width: the width of "XX" in its bold font plus 16 pixels.
    delete_->setFixedWidth(delete_->fontMetrics().horizontalAdvance(QStringLiteral("XX")) + 16);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addWidget(sets_, 1);
    row->addWidget(delete_);
    row->addWidget(load_);

    connect(delete_, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(load_, &QPushButton::clicked, this, [this] {
        const QString name = askCharacter ? askCharacter().trimmed() : QString();
        if (!name.isEmpty() && onLoadCharacter) onLoadCharacter(Cp1251::FromUtf8(name.toStdString()));
    });
    connect(sets_, &QComboBox::activated, this, [this](int index) {
        // activated is emitted only for user choices. The index matches entries_ because Reload
        // fills both in the same order.
        if (filling_ || index < 0 || index >= static_cast<int>(entries_.size())) return;
        const auto set = CComplectSet::FromLine(entries_[static_cast<size_t>(index)]);
        if (set && onSetChosen) onSetChosen(*set);
    });
}

void CComplectPanel::Reload() {
    entries_.clear();
    std::string bytes;
    // A file that cannot be read leaves both the list and the drop-down empty.
    if (ReadWholeFile(file_, bytes)) {
        size_t start = 0;
        while (start < bytes.size()) {
            size_t end = bytes.find('\n', start);
            if (end == std::string::npos) end = bytes.size();
            std::string line = bytes.substr(start, end - start);
            // CRLF line ends are accepted: the trailing \r is dropped before parsing.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Invalid lines are dropped here, so the next Save leaves them out of the file.
            if (CComplectSet::FromLine(line)) entries_.push_back(line);
            // When the last line has no newline, end is bytes.size() and start moves past the end,
            // which stops the loop.
            start = end + 1;
        }
    }
    filling_ = true;
    sets_->clear();
    for (const std::string& entry : entries_) {
        // The shown name is the text before the first comma, or the whole line when it has none.
        const std::string name = entry.substr(0, entry.find(','));
        sets_->addItem(QString::fromStdString(Cp1251::ToUtf8(name)));
    }
    filling_ = false;
}

bool CComplectPanel::Save() {
    std::string bytes;
    for (const std::string& entry : entries_) bytes += entry + "\n";
    std::string error;
    if (WriteFileAtomically(file_, bytes, &error)) return true;
    ShowWarning("Список комплектов не сохранён: " + file_ + ": " + error);
    return false;
}

void CComplectPanel::Add(const CComplectSet& set) {
    entries_.push_back(set.Line());
    // Reload rereads the file afterwards, so the drop-down shows what the file holds, whether or
    // not Save succeeded.
    Save();
    Reload();
}

void CComplectPanel::DeleteSelected() {
    const int index = sets_->currentIndex();
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    entries_.erase(entries_.begin() + index);
    Save();
    Reload();
}

}  // namespace qv
