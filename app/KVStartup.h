#pragma once

#include <QApplication>
#include <QString>

// Checks and settings of the program's start, before the main window.

// The database client library and its embedded engine: the file name of the
// first that cannot be loaded, or an empty string when both load. The
// engine is looked up in the plugin folder the client library names.
QString KVMissingClientLibrary();
// "File %s not found. Pleace, reinstall this program." for the file.
QString KVMissingLibraryMessage(const QString &AFileName);

// Russian for the program and for Qt's own texts (standard buttons, file
// dialogs): the default locale and Qt's Russian translation, when
// installed. Answers whether the translation was loaded.
bool KVInstallRussian(QApplication &AApplication);

// The database named on the command line as the program connects to it: a
// local file by its absolute name (a relative one is taken from the current
// folder), a server's database ("host:/path", "host/port:/path") as given.
QString KVStartUpDatabaseName(const QString &AArgument);

// The application's name, title and icon.
void KVSetApplicationLook(QApplication &AApplication);

// The application object of the program: an error raised under an event
// handler and not caught there is caught here and shown in an error box
// (the caption is the kind of the error) through the main window's message
// service; the program goes on.
class TKVApplication : public QApplication
{
    Q_OBJECT
public:
    TKVApplication(int &AArgc, char **AArgv) : QApplication(AArgc, AArgv) {}
    bool notify(QObject *AReceiver, QEvent *AEvent) override;
};
