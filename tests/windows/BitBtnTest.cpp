// A TBitBtn looks as the style draws a push button, in every state it shows, and follows a
// change of state at once; a press by the pointer is painted with the next repaint, as any other
// change, and the release at once, as Qt's own button paints it.
#include "BitBtn.h"
#include "Fonts.h"
#include "tests/qtshared/Probes.h"

#include <QImage>
#include <QPushButton>
#include <QTest>

#include <functional>

class TBitBtnTest : public QObject {
    Q_OBJECT

private slots:
    void LooksAsThePushButton_data();
    void LooksAsThePushButton();
    void PaintsAPressWithTheNextRepaint();
};

void TBitBtnTest::LooksAsThePushButton_data() {
    QTest::addColumn<std::function<void(QPushButton&)>>("state");
    QTest::newRow("enabled") << std::function<void(QPushButton&)>([](QPushButton&) {});
    QTest::newRow("disabled") << std::function<void(QPushButton&)>(
        [](QPushButton& button) { button.setEnabled(false); });
    QTest::newRow("held down") << std::function<void(QPushButton&)>(
        [](QPushButton& button) { button.setDown(true); });
    QTest::newRow("default, in a coloured text")
        << std::function<void(QPushButton&)>([](QPushButton& button) {
               button.setDefault(true);
               QPalette colours = button.palette();
               colours.setColor(QPalette::ButtonText, QColor(128, 0, 255));
               button.setPalette(colours);
           });
}

// Both buttons are drawn on the same ground, each as it is on the screen, and compared pixel
// for pixel, first as they start and then in the state of the row, after the cached look.
void TBitBtnTest::LooksAsThePushButton() {
    QFETCH(std::function<void(QPushButton&)>, state);
    TGround ground;
    ground.resize(200, 60);
    QPushButton plain(QStringLiteral("Ok"), &ground);
    TBitBtn cached(QStringLiteral("Ok"), &ground);
    for (QPushButton* button : {&plain, static_cast<QPushButton*>(&cached)}) {
        button->setFont(MsSansSerifFont(13, true));
    }
    plain.setGeometry(10, 10, 75, 25);
    cached.setGeometry(100, 10, 75, 25);
    const auto looks = [&](QPushButton& button) {
        return ground.grab(button.geometry().adjusted(-2, -2, 2, 2)).toImage();
    };
    QCOMPARE(looks(cached), looks(plain));
    state(plain);
    state(cached);
    QCOMPARE(looks(cached), looks(plain));
}

void TBitBtnTest::PaintsAPressWithTheNextRepaint() {
    TGround ground;
    ground.resize(200, 60);
    TBitBtn button(QStringLiteral("Ok"), &ground);
    button.setGeometry(10, 10, 75, 25);
    ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ground));
    int pressed = 0;
    int clicked = 0;
    connect(&button, &QPushButton::pressed, [&] { ++pressed; });
    connect(&button, &QPushButton::clicked, [&] { ++clicked; });
    TPaintCounter paints{&button};
    const QPoint middle = button.rect().center();

    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, middle);
    QCOMPARE(paints.Of(&button), 0);
    QVERIFY(button.isDown());
    QCOMPARE(pressed, 1);
    QVERIFY(button.updatesEnabled());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(paints.Of(&button), 1);

    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, middle);
    QCOMPARE(paints.Of(&button), 2);
    QVERIFY(!button.isDown());
    QCOMPARE(clicked, 1);
}

QTEST_MAIN(TBitBtnTest)
#include "BitBtnTest.moc"
