// The password generator window: the length rule on the edit, the chosen classes, no class
// keeps the previous password, and the two buttons.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "windows/common/WindowTestUtil.h"
#include "windows/utilities/TPasswordGenerator.h"
#include "common/TestRegistry.h"

using qv::CPasswordGenerator;
using qv::TPasswordGenerator;

class TPasswordGeneratorTest : public QObject {
    Q_OBJECT
private:
    // Select-all followed by one Backspace empties the edit first, so the typed text replaces the
    // current value instead of being appended to it; if the edit refuses letters, typing "ab"
    // leaves it empty.
    static void SetLength(TPasswordGenerator& w, const QString& text) {
        w.LengthEdit()->selectAll();
        QTest::keyClick(w.LengthEdit(), Qt::Key_Backspace);
        QTest::keyClicks(w.LengthEdit(), text);
    }
    // classes is a bit set of CPasswordGenerator::Class values, and each of the four boxes is
    // checked exactly when its bit is set; passing 0 therefore unchecks all four.
    static void Choose(TPasswordGenerator& w, unsigned classes) {
        for (CPasswordGenerator::Class c : {CPasswordGenerator::Digits, CPasswordGenerator::Upper,
                                            CPasswordGenerator::Lower, CPasswordGenerator::Signs})
            w.ClassBox(c)->setChecked(classes & c);
    }

private slots:
    // The result is already filled when the window is constructed, with no click on Create: eight
    // characters and never the literal word compared below.
    void opensWithAPasswordOfEightFromThreeClasses() {
        TPasswordGenerator w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Генератор паролей"));
        QCOMPARE(w.LengthEdit()->text(), QStringLiteral("8"));
        QVERIFY(w.ClassBox(CPasswordGenerator::Digits)->isChecked());
        QVERIFY(w.ClassBox(CPasswordGenerator::Upper)->isChecked());
        QVERIFY(w.ClassBox(CPasswordGenerator::Lower)->isChecked());
        QVERIFY(!w.ClassBox(CPasswordGenerator::Signs)->isChecked());
        QCOMPARE(w.ResultEdit()->text().size(), 8);
        QVERIFY(w.ResultEdit()->text() != QStringLiteral("Password"));
        qv::test::SaveScreenshot(w, QStringLiteral("password_generator"));
    }

    // Each row gives the typed text and what the edit must show after Create: 5 is raised to 8, 99
    // is kept, the third digit of 123 is not accepted so 12 remains, and letters leave the edit
    // empty, which comes back as 8.
    void lengthRuleIsWrittenBack_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("too short") << "5" << "8";
        QTest::newRow("longest") << "99" << "99";
        QTest::newRow("third digit refused") << "123" << "12";
        QTest::newRow("letters refused, empty") << "ab" << "8";
    }
    // Create writes the applied length back into the edit, and the password length must equal that
    // shown number, e.g. typing "123" shows "12" and gives 12 characters.
    void lengthRuleIsWrittenBack() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TPasswordGenerator w;
        SetLength(w, typed);
        QTest::mouseClick(w.CreateButton(), Qt::LeftButton);
        QCOMPARE(w.LengthEdit()->text(), shown);
        QCOMPARE(w.ResultEdit()->text().size(), shown.toInt());
    }

    // At length 99, a single character from an unchosen class would show up in the check. The
    // digits case uses a regular expression anchored at both ends, and the signs case tests each
    // character against the class pool.
    void onlyChosenClassesAppear() {
        TPasswordGenerator w;
        SetLength(w, QStringLiteral("99"));
        Choose(w, CPasswordGenerator::Digits);
        QTest::mouseClick(w.CreateButton(), Qt::LeftButton);
        QRegularExpression digits(QStringLiteral("^[0-9]{99}$"));
        QVERIFY2(digits.match(w.ResultEdit()->text()).hasMatch(), qPrintable(w.ResultEdit()->text()));

        Choose(w, CPasswordGenerator::Signs);
        QTest::mouseClick(w.CreateButton(), Qt::LeftButton);
        // Pool returns a UTF-32 string, so it is converted to QString before contains can test
        // each QChar.
        const QString signs = QString::fromStdU32String(CPasswordGenerator::Pool(CPasswordGenerator::Signs));
        QCOMPARE(w.ResultEdit()->text().size(), 99);
        for (QChar c : w.ResultEdit()->text()) QVERIFY2(signs.contains(c), qPrintable(QString(c)));
    }

    // With every box unchecked, Create must leave the result text exactly as it was.
    void noClassKeepsThePreviousPassword() {
        TPasswordGenerator w;
        const QString before = w.ResultEdit()->text();
        Choose(w, 0);
        QTest::mouseClick(w.CreateButton(), Qt::LeftButton);
        QCOMPARE(w.ResultEdit()->text(), before);
    }

    void createMakesANewPasswordAndCloseCloses() {
        TPasswordGenerator w;
        // The window is shown so that isVisible can turn false after Close.
        w.show();
        const QString before = w.ResultEdit()->text();
        // Length 40 cannot equal the initial 8-character password, so the inequality proves a new
        // one was made.
        SetLength(w, QStringLiteral("40"));
        QTest::mouseClick(w.CreateButton(), Qt::LeftButton);
        QVERIFY(w.ResultEdit()->text() != before);
        QTest::mouseClick(w.CloseButton(), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }

    // Both edits need accessible names, and the length tooltip must state the 99 limit.
    void everyControlIsNamed() {
        TPasswordGenerator w;
        QVERIFY(!w.LengthEdit()->accessibleName().isEmpty());
        QVERIFY(!w.ResultEdit()->accessibleName().isEmpty());
        QVERIFY(w.LengthEdit()->toolTip().contains(QStringLiteral("максимальная длина 99")));
    }
};

QV_TEST_CLASS(TPasswordGeneratorTest)
#include "TPasswordGeneratorTest.moc"
