#include "Unit1.h"
#include "Unit3.h"
#include "qtshared/ErrorBox.h"

#include <QApplication>

#include <exception>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The title window, hidden while the work window is up, is the main window: the program ends
    // when it closes (TForm1::closeEvent), never because no window is visible.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        TForm1 form1;
        TForm3 form3(form1);
        form1.SetWorkWindow(&form3);
        QApplication::setWindowIcon(form1.windowIcon());
        form1.show();
        QApplication::exec();
        return 0;
    } catch (const std::exception& error) {
        TErrorBox::Show(QString::fromUtf8(error.what()));
        return 1;
    }
}
