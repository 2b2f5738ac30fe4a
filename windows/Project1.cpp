#include "AfterFirstPaint.h"
#include "Unit1.h"
#include "Unit3.h"
#include "qtshared/ErrorBox.h"

#include <QApplication>

#include <exception>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The title window, hidden while the work window is up, is the main window: the program ends
    // when it closes (TForm1::closeEvent), never because no window is visible.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        TForm1 form1;
        // The work window, hidden for the title window's three seconds, is built once the title
        // window is on the screen: built first, it held the title window back by more than the
        // title window's own making took.
        std::unique_ptr<TForm3> form3;
        new TAfterFirstPaint(form1, form1, [&] {
            try {
                form3 = std::make_unique<TForm3>(form1);
                form1.SetWorkWindow(form3.get());
            } catch (const std::exception& error) {
                TErrorBox::Show(QString::fromUtf8(error.what()));
                QCoreApplication::exit(1);
            }
        });
        QApplication::setWindowIcon(form1.windowIcon());
        form1.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        TErrorBox::Show(QString::fromUtf8(error.what()));
        return 1;
    }
}
