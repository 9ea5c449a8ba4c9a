// Start-up of the window program: the program runs as long as its one window does.
#include <QApplication>

#include "information_options.h"
#include "main_window.h"

int main(int argc, char* argv[])
{
    if (const auto status = AnswerInformationOptions(argc, argv))
        return *status;
    QApplication app(argc, argv);
    FrmTarn1 window;
    window.show();
    return QApplication::exec();
}
