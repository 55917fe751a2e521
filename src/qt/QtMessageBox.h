#pragma once
// The message boxes of the GUI: QMessageBox dialogs with the usual titles. Errors, warnings and
// information are notices: shown modal to the window but without an event loop of their own, so
// that the code that shows one goes on at once and nothing waits on the user (a file handed over
// meanwhile still opens, a signal still ends the program as it would without the box). Questions
// need the answer and wait for it.
#include "platform/MessageBox.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QMessageBox;

class TQtMessageBoxes : public IMessageBoxes {
public:
    // Parent centres the boxes over the main window; null gives free-standing boxes.
    explicit TQtMessageBoxes(QWidget* parent = nullptr) : fParent(parent) {}
    // Closes the free-standing notices still shown (those of a parent go with it).
    ~TQtMessageBoxes() override;
    TQtMessageBoxes(const TQtMessageBoxes&) = delete;
    TQtMessageBoxes& operator=(const TQtMessageBoxes&) = delete;

    void SetParent(QWidget* parent) { fParent = parent; }
    bool Show(TMessageKind kind, const std::string& text) override;

private:
    QPointer<QWidget> fParent;
    QList<QPointer<QMessageBox>> fFreeStanding;
};

// True when no modal widget is open but notices that were shown while nothing else modal was:
// those hold nothing and run no event loop, so whatever the main loop does next may run under
// them. A dialog that runs its own loop (properties, file dialogs), or a notice over one, is
// something else.
bool OnlyNoticesAreModal();
