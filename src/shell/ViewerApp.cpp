#include "shell/ViewerApp.h"

#include "base/Translate.h"
#include "document/DocumentOpener.h"
#include "packages/TempDirs.h"
#include "platform/HandOff.h"
#include "platform/LargeHeapPages.h"
#include "platform/QUAVGlobs.h"
#include "qt/QtMessageBox.h"
#include "qt/QtOpenWith.h"
#include "qt/QtTranslate.h"
#include "qt/SingleInstance.h"
#include "qt/TerminationSignals.h"
#include "shell/LanguageDialog.h"
#include "shell/MainForm.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <iostream>

int RunViewerWindow(int argc, char** argv, const std::string& file) {
    // A viewer that runs already takes the file, and this start ends as that window's open went
    // (without a window, and so without needing a display).
    TViewerStart start = HandOffOrBecomeWindow(file);
    switch (start.Kind) {
    case TViewerStart::TKind::HandedOver:
        if (start.Answer.Shown) return 0;
        std::cerr << "korvane-viewer: " << start.Answer.Reason << "\n";
        return 1;
    case TViewerStart::TKind::Failed:
        std::cerr << "korvane-viewer: " << start.Error << "\n";
        return 1;
    case TViewerStart::TKind::Window:
        break;
    }

    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::cerr << "korvane-viewer: " << _("No display found: the viewer window needs one.") << "\n"
                  << "korvane-viewer: " << _("To draw a file without a display use --render.") << "\n";
        return 1;
    }
    // Whatever the window opens later (File > Open, a hand-off, a recent file) may be large, so the
    // window always runs on huge heap pages; the restart costs about 50 ms of a start that shows
    // no window yet. It drops the lock: the restarted start decides again.
    RestartWithLargeHeapPages(argv);
    // The window that will run: what viewers that were killed left in the temporary folder goes.
    TTempDirs::RemoveAbandonedFolders();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ProgramName));
    QApplication::setApplicationDisplayName(QString::fromUtf8(ProgramName));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/korvane-viewer.png")));
    // Docks and Wayland compositors find the launcher (and its icon) of the window by this name.
    QApplication::setDesktopFileName(QStringLiteral("org.korvane.KorvaneViewer"));

    // Listening before anything can wait on the user (the language asked at the first start):
    // later starts queue their files meanwhile instead of waiting for a socket.
    auto handOffs = std::make_unique<THandOffServer>();
    QString error;
    if (!start.Lock)
        std::cerr << "korvane-viewer: " << start.Error << "\n";
    else if (!handOffs->Listen(&error, std::move(start.Lock)))
        std::cerr << "korvane-viewer: " << error.toStdString() << "\n";

    ApplyStoredLanguage(true);
    InstallQtOwnTranslations(app);

    // Ctrl+C, kill and the end of the session end the window as File > Exit does, so that it is
    // destroyed normally and deletes its unpack folders. Quitting as well ends the event loops of
    // dialogs that are open, which closing the window alone would not.
    TTerminationSignals termination;
    QObject::connect(&termination, &TTerminationSignals::Received, &app, [] {
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    InstallQtDocumentOpener();
    TQtMessageBoxes boxes;
    TScopedMessageBoxes useBoxes(boxes);
    TMainForm form(file);
    boxes.SetParent(&form);
    form.ReceiveHandOffs(std::move(handOffs));
    form.show();
    return app.exec();
}
