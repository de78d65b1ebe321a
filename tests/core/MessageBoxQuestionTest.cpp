/*
 * Checks how yes/no questions and notices reach a replaceable question sink through AskBox, on a
 * path separate from the capture of warning boxes. MessageBoxAnswers installs a sink that records
 * each box with its place and answers from a preset list. SetMessageBoxQuestionSink swaps the
 * global sink and returns the previous one, so tests can restore it. With no sink installed,
 * AskBox prints the text to standard error and answers no.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MessageBoxes.h"

namespace qv {
namespace {

// Builds a question with No as the default button and Russian captions for both buttons, so the
// recorded box can be compared field by field.
MessageBoxText Question(const std::string& text) {
    MessageBoxText box = QuestionBoxText("Quovant III", text, MessageBoxText::Icon::Question);
    box.defaultNo = true;
    box.yesText = "Да";
    box.noText = "Нет";
    return box;
}

TEST(MessageBoxQuestion, TheSinkGetsTheBoxWhereItGoesAndGivesTheAnswer) {
    int owner = 0;
    // Yes to the first box and no to the second; every box past the list gets no.
    MessageBoxAnswers answers({true, false});
    // The place passes an owner pointer, asks the caller to wait for the answer, and gives an
    // empty name.
    EXPECT_TRUE(AskBox(Question("Удалить запись?"), {&owner, true, {}}));
    // Asked without a place, the box is recorded with a null owner, as asked[1] shows.
    EXPECT_FALSE(AskBox(Question("Удалить раздел?")));
    // Past the answers given: no, the safe choice.
    EXPECT_FALSE(AskBox(Question("Очистить список?")));
    // A notice that does not wait is taken the same way.
    AskBox(NoticeBoxText("Quovant III", "Окно недоступно", MessageBoxText::Icon::Information),
           {&owner, false, "actionMessage"});

    const auto& asked = answers.Boxes();
    // Four boxes are recorded: the three questions and the notice.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].box.text, "Удалить запись?");
    EXPECT_EQ(asked[0].box.buttons, MessageBoxText::Buttons::YesNo);
    EXPECT_TRUE(asked[0].box.defaultNo);
    EXPECT_EQ(asked[0].box.yesText, "Да");
    EXPECT_EQ(asked[0].box.noText, "Нет");
    EXPECT_EQ(asked[0].place.owner, &owner);
    EXPECT_TRUE(asked[0].place.wait);
    EXPECT_EQ(asked[1].place.owner, nullptr);
    // NoticeBoxText gives an Ok button and keeps the icon chosen; the place says not to wait and
    // passes the name through.
    EXPECT_EQ(asked[3].box.icon, MessageBoxText::Icon::Information);
    EXPECT_EQ(asked[3].box.buttons, MessageBoxText::Buttons::Ok);
    EXPECT_FALSE(asked[3].place.wait);
    EXPECT_EQ(asked[3].place.name, "actionMessage");
}

TEST(MessageBoxQuestion, WithoutASinkTheTextGoesToTheErrorOutputAndTheAnswerIsNo) {
    // An empty sink is installed, and the previous one is kept so it can be restored.
    const MessageBoxQuestionSink installed = SetMessageBoxQuestionSink({});
    testing::internal::CaptureStderr();
    const bool answer = AskBox(Question("Попытка каста на самого себя!\r\nПродолжить?"));
    const std::string out = testing::internal::GetCapturedStderr();
    SetMessageBoxQuestionSink(installed);
    EXPECT_FALSE(answer);
    // The title and the text are joined by ": ", and the CR LF in the text comes out as a plain
    // newline.
    EXPECT_EQ(out, "Quovant III: Попытка каста на самого себя!\nПродолжить?\n");
}

TEST(MessageBoxQuestion, TheToolkitsSinkNeverReplacesOneAlreadyThere) {
    // Starts with no sink, so whether SetMessageBoxQuestionSinkIfNone succeeds depends only on the
    // sinks set up below.
    const MessageBoxQuestionSink installed = SetMessageBoxQuestionSink({});
    std::vector<std::string> seen;
    auto toolkit = [&seen](const MessageBoxText& b, const MessageBoxPlace&) {
        seen.push_back("toolkit: " + b.text);
        return true;
    };
    {
        MessageBoxAnswers test({false});
        // Returns false and leaves the test's sink in place while it is installed.
        EXPECT_FALSE(SetMessageBoxQuestionSinkIfNone(toolkit));
        EXPECT_FALSE(AskBox(Question("a")));  // the test's answer
        EXPECT_EQ(test.Boxes().size(), 1u);
    }
    // The test's sink gone, the one before (none) is back: now the toolkit's goes in.
    EXPECT_TRUE(SetMessageBoxQuestionSinkIfNone(toolkit));
    // The toolkit lambda now answers: it records the text and returns true.
    EXPECT_TRUE(AskBox(Question("b")));
    EXPECT_EQ(seen, std::vector<std::string>{"toolkit: b"});
    // Restoring the original sink also removes the toolkit's.
    SetMessageBoxQuestionSink(installed);
}

TEST(MessageBoxQuestion, ErrorBoxesAndQuestionsTakeTheirOwnPaths) {
    // MessageBoxCapture collects warning and error boxes, and MessageBoxAnswers collects
    // questions; each sees only its own kind.
    MessageBoxCapture errors;
    MessageBoxAnswers questions({true});
    ShowWarning("Выбирете категорию");
    EXPECT_TRUE(AskBox(Question("Удалить?")));
    ASSERT_EQ(errors.Boxes().size(), 1u);
    // ShowWarning puts a fixed heading and CR LF before its text.
    EXPECT_EQ(errors.Boxes()[0].text, "ВНИМАНИЕ!!!\r\nВыбирете категорию");
    ASSERT_EQ(questions.Boxes().size(), 1u);
    EXPECT_EQ(questions.Boxes()[0].box.text, "Удалить?");
}

}  // namespace
}  // namespace qv
