// The application object. Errors that escape an event handler end here: they are reported on
// standard error and the application goes on with the next event.
#pragma once

#include <QApplication>

class App : public QApplication
{
    Q_OBJECT

public:
    App(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
