// Start-up of the window program: the program runs as long as its one window does.
#include <QApplication>

#include "main_window.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FrmTarn1 window;
    window.show();
    return QApplication::exec();
}
