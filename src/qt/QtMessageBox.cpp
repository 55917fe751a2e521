#include "qt/QtMessageBox.h"

#include "qt/QtTranslate.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

// Set on a notice shown while nothing but such notices was modal.
constexpr char HarmlessNotice[] = "korvaneHarmlessNotice";

} // namespace

bool OnlyNoticesAreModal() {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal == nullptr || modal->property(HarmlessNotice).toBool();
}

TQtMessageBoxes::~TQtMessageBoxes() {
    for (const QPointer<QMessageBox>& box : fFreeStanding)
        delete box.data();
}

bool TQtMessageBoxes::Show(TMessageKind kind, const std::string& text) {
    // Without a QApplication no widget can be made; fall back rather than abort the process.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return TStdErrMessageBoxes().Show(kind, text);

    const QString message = QString::fromStdString(text);
    if (kind == TMessageKind::mkQuestion) {
        // An override cursor (the hourglass) would otherwise stay over the box the user must click.
        const bool hadOverride = QGuiApplication::overrideCursor() != nullptr;
        if (hadOverride) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        const bool yes =
            QMessageBox::question(fParent, qtr("Confirm"), message, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) == QMessageBox::Yes;
        if (hadOverride) QGuiApplication::restoreOverrideCursor();
        return yes;
    }

    QMessageBox::Icon icon = QMessageBox::Critical;
    QString title = qtr("Error");
    if (kind == TMessageKind::mkWarning) {
        icon = QMessageBox::Warning;
        title = qtr("Warning");
    } else if (kind == TMessageKind::mkInformation) {
        icon = QMessageBox::Information;
        title = qtr("Information");
    }
    auto* box = new QMessageBox(icon, title, message, QMessageBox::Ok, fParent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setProperty(HarmlessNotice, OnlyNoticesAreModal());
    if (!fParent) {
        fFreeStanding.removeIf([](const QPointer<QMessageBox>& p) { return p.isNull(); });
        fFreeStanding.append(box);
    }
    // Modal to the window (to the program when free-standing), without a loop of its own.
    box->open();
    return true;
}
