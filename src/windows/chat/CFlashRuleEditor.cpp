/*
 * Builds the editor for one alert rule: name, type, pattern, test text, sound, plug-in call,
 * answer and result, in a two-column grid with a formatting bar above the result. Show and
 * ShowExample copy a rule into the controls and Store writes them back, converting between the
 * rule's CP1251 strings and Qt text. UpdateEnabled ties each optional field to its check box and
 * the result to the replace type, and runs after every load. The preview and browse buttons go
 * through the replaceable playSound and askSoundFile members.
 */
#include "windows/chat/CFlashRuleEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <algorithm>

#include "chat/CFlashList.h"
#include "core/CLocalizer.h"
#include "core/Cp1251.h"
#include "qt/CSoundPlayer.h"
#include "windows/chat/CFormattingBar.h"

namespace qv {

namespace {

QString Lang(int number) { return QString::fromStdString(LangText(number)); }
QString FromCp(const std::string& s) { return QString::fromStdString(Cp1251::ToUtf8(s)); }
std::string ToCp(const QString& s) { return Cp1251::FromUtf8(s.toStdString()); }

constexpr const char* kSoundFilter =
    "Звуковой файл (все типы) (*.wav *.snd *.au *.aif *.aifc *.aiff *.wma *.mp3 *.mid *.rmi *.midi)";

// The height is fixed to a number of text lines plus 12 pixels, e.g. 3 lines at 15-pixel spacing
// give 57 pixels; Tab moves the focus instead of inserting a tab.
QPlainTextEdit* Memo(const QString& name, int lines, QWidget* parent) {
    auto* m = new QPlainTextEdit(parent);
    m->setAccessibleName(name);
    m->setTabChangesFocus(true);
    m->setFixedHeight(m->fontMetrics().lineSpacing() * lines + 12);
    return m;
}

}  // namespace

CFlashRuleEditor::CFlashRuleEditor(QWidget* parent) : QWidget(parent) {
    // Defaults that callers can replace; the preview and browse handlers check that they are set
    // before calling them.
    playSound = [](const std::string& file) { CSoundPlayer::Shared().Play(file); };
    askSoundFile = [this] {
        return QFileDialog::getOpenFileName(this, Lang(178), QString(), QString::fromUtf8(kSoundFilter));
    };

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Makes a label whose mnemonic moves the focus to the given field.
    auto label = [&](int text, QWidget* buddy) {
        auto* l = new QLabel(Lang(text), this);
        l->setBuddy(buddy);
        return l;
    };

    name_ = new QLineEdit(this);
    name_->setAccessibleName(Lang(173));
    grid->addWidget(label(173, name_), row, 0);
    grid->addWidget(name_, row++, 1);

    type_ = new QComboBox(this);
    type_->setAccessibleName(Lang(174));
    // The type names come from one localized text, one per line; Store writes the combo index as
    // Type, so their order has to match the FLASHITEM type values.
    type_->addItems(Lang(184).split(QLatin1Char('\n')));
    grid->addWidget(label(174, type_), row, 0);
    grid->addWidget(type_, row++, 1);

    pattern_ = Memo(Lang(175), 3, this);
    grid->addWidget(label(175, pattern_), row++, 0, 1, 2);
    grid->addWidget(pattern_, row++, 0, 1, 2);

    test_ = Memo(Lang(176), 2, this);
    test_->setPlainText(QStringLiteral("Text for testing RegExp"));
    testButton_ = new QPushButton(Lang(177), this);
    grid->addWidget(label(176, test_), row++, 0, 1, 2);
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(test_, 1);
    testRow->addWidget(testButton_, 0, Qt::AlignTop);
    grid->addLayout(testRow, row++, 0, 1, 2);

    sound_ = new QCheckBox(Lang(178), this);
    soundFile_ = new QLineEdit(this);
    soundFile_->setAccessibleName(QStringLiteral("Звуковой файл"));
    preview_ = new QToolButton(this);
    preview_->setText(QStringLiteral(">"));
    preview_->setToolTip(QStringLiteral("Прослушать"));
    preview_->setAccessibleName(QStringLiteral("Прослушать"));
    browse_ = new QPushButton(Lang(182), this);
    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(soundFile_, 1);
    soundRow->addWidget(preview_);
    soundRow->addWidget(browse_);
    grid->addWidget(sound_, row, 0);
    grid->addLayout(soundRow, row++, 1);

    plugin_ = new QCheckBox(Lang(179), this);
    pluginFunc_ = new QLineEdit(this);
    pluginFunc_->setAccessibleName(QStringLiteral("Вызов плагина"));
    grid->addWidget(plugin_, row, 0);
    grid->addWidget(pluginFunc_, row++, 1);

    answer_ = new QCheckBox(Lang(180), this);
    answerText_ = new QLineEdit(this);
    answerText_->setAccessibleName(QStringLiteral("Текст ответа"));
    grid->addWidget(answer_, row, 0);
    grid->addWidget(answerText_, row++, 1);

    result_ = Memo(Lang(181), 3, this);
    bar_ = new CFormattingBar(*result_, this);
    grid->addWidget(label(181, result_), row, 0);
    grid->addWidget(bar_, row++, 1);
    grid->addWidget(result_, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // The stretch row after the last field keeps the fields packed at the top.
    grid->setRowStretch(row, 1);

    for (QCheckBox* box : {sound_, plugin_, answer_})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(type_, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
    connect(testButton_, &QPushButton::clicked, this, [this] { RunTest(); });
    connect(preview_, &QToolButton::clicked, this, [this] {
        const QString file = soundFile_->text().trimmed();
        if (!file.isEmpty() && playSound) playSound(file.toStdString());
    });
    connect(browse_, &QPushButton::clicked, this, [this] {
        const QString file = askSoundFile ? askSoundFile() : QString();
        if (!file.isEmpty()) soundFile_->setText(file);
    });
    // Starts on type 1; UpdateEnabled is still called because unchecked boxes never emit toggled,
    // so the sound, plug-in and answer fields would otherwise stay enabled.
    type_->setCurrentIndex(1);
    UpdateEnabled();
}

void CFlashRuleEditor::UpdateEnabled() {
    soundFile_->setEnabled(sound_->isChecked());
    preview_->setEnabled(sound_->isChecked());
    browse_->setEnabled(sound_->isChecked());
    pluginFunc_->setEnabled(plugin_->isChecked());
    answerText_->setEnabled(answer_->isChecked());
    // The result text and its formatting bar apply only to the replace type.
    const bool replace = type_->currentIndex() == FLASHITEM::kReplace;
    result_->setEnabled(replace);
    bar_->setEnabled(replace);
}

void CFlashRuleEditor::Show(const FLASHITEM& rule) {
    name_->setText(FromCp(rule.Name));
    // A type above kSuppress is shown as entry 0.
    type_->setCurrentIndex(rule.Type <= FLASHITEM::kSuppress ? rule.Type : 0);
    pattern_->setPlainText(FromCp(rule.Pattern));
    sound_->setChecked(rule.SoundAllow);
    // The stored sound name is shown as the path CSoundPlayer gives for it.
    soundFile_->setText(CSoundPlayer::PathOf(rule.SoundFile));
    plugin_->setChecked(rule.PluginAllow);
    pluginFunc_->setText(FromCp(rule.PluginFunc));
    answer_->setChecked(rule.AnswerAllow);
    answerText_->setText(FromCp(rule.Answer));
    result_->setPlainText(FromCp(rule.Result));
    UpdateEnabled();
}

void CFlashRuleEditor::Store(FLASHITEM& rule) const {
    rule.Name = ToCp(name_->text());
    // An empty combo reports -1, which is stored as 0.
    rule.Type = static_cast<uint8_t>(std::max(0, type_->currentIndex()));
    rule.Pattern = ToCp(pattern_->toPlainText());
    rule.SoundAllow = sound_->isChecked();
    // Trimmed, just as the preview button trims the name before playing it.
    rule.SoundFile = ToCp(soundFile_->text().trimmed());
    rule.PluginAllow = plugin_->isChecked();
    rule.PluginFunc = ToCp(pluginFunc_->text());
    rule.AnswerAllow = answer_->isChecked();
    rule.Answer = ToCp(answerText_->text());
    rule.Result = ToCp(result_->toPlainText());
}

// Forces the replace type and clears sound and plug-in; the answer fields keep whatever they
// showed.
void CFlashRuleEditor::ShowExample(const FLASHITEM& example) {
    name_->setText(FromCp(example.Name));
    type_->setCurrentIndex(FLASHITEM::kReplace);
    pattern_->setPlainText(FromCp(example.Pattern));
    result_->setPlainText(FromCp(example.Result));
    sound_->setChecked(false);
    soundFile_->clear();
    plugin_->setChecked(false);
    pluginFunc_->clear();
    UpdateEnabled();
}

// A pattern that compiles leaves the editor as it is. On a compile error the cursor selects up to
// two characters from the error offset, clamped to the text: in a 4-character pattern, offset 3
// selects one character and offset 9 selects nothing at the end.
void CFlashRuleEditor::RunTest() {
    const std::string pattern = pattern_->toPlainText().toStdString();
    const CFlashList::TestOutcome outcome =
        CFlashList::RunTestButton(pattern, test_->toPlainText().toStdString());
    if (outcome.compiled) return;
    QTextCursor cursor = pattern_->textCursor();
    // characterCount includes the final paragraph separator, hence the -1.
    const int length = pattern_->document()->characterCount() - 1;
    const int start = std::min(static_cast<int>(outcome.errorOffset), length);
    cursor.setPosition(start);
    cursor.setPosition(std::min(start + 2, length), QTextCursor::KeepAnchor);
    pattern_->setTextCursor(cursor);
    pattern_->setFocus();
}

}  // namespace qv
