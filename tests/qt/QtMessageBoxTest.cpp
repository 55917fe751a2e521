// The Qt message boxes: the box the user sees, and the answer it gives back. Notices (errors,
// warnings, information) run no event loop of their own; questions wait for the answer.
#include "qt/QtMessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>

namespace {

struct TSeen {
    QString Title, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    bool NoticesOnly = true; // what OnlyNoticesAreModal said under the box, with a notice over it
};

// Answers the next question with Button once it is up, noting what it showed; a notice shown
// over it meanwhile is no harmless one.
void AnswerNextBox(TQtMessageBoxes& boxes, TSeen& seen, QMessageBox::StandardButton button) {
    QTimer::singleShot(0, [&boxes, &seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return AnswerNextBox(boxes, seen, button);
        seen = {box->windowTitle(), box->text(), box->icon()};
        boxes.Show(TMessageKind::mkError, "over the question");
        seen.NoticesOnly = OnlyNoticesAreModal();
        QApplication::activeModalWidget()->close();
        box->button(button)->click();
    });
}

} // namespace

TEST(QtMessageBoxes, NoticesGoOnAtOnceAndQuestionsWaitForTheAnswer) {
    int argc = 1;
    char name[] = "test_shell";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    TQtMessageBoxes boxes(&window);

    const struct {
        TMessageKind Kind;
        const char* Title;
        QMessageBox::Icon Icon;
    } notices[] = {
        {TMessageKind::mkError, "Error", QMessageBox::Critical},
        {TMessageKind::mkWarning, "Warning", QMessageBox::Warning},
        {TMessageKind::mkInformation, "Information", QMessageBox::Information},
    };
    for (const auto& n : notices) {
        // Returns with the box up: nothing ran the event loop meanwhile.
        EXPECT_TRUE(boxes.Show(n.Kind, "Cannot open /x.pdf !"));
        const QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_FALSE(box.isNull()) << n.Title << ": not shown modal";
        EXPECT_EQ(box->windowTitle(), n.Title);
        EXPECT_EQ(box->text(), "Cannot open /x.pdf !");
        EXPECT_EQ(box->icon(), n.Icon);
        EXPECT_TRUE(OnlyNoticesAreModal());
        // A second one over the first is as harmless.
        boxes.Show(n.Kind, "another");
        EXPECT_TRUE(OnlyNoticesAreModal());
        QApplication::activeModalWidget()->close();
        box->button(QMessageBox::Ok)->click();
        QDeadlineTimer deadline(20000);
        while (!box.isNull() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(box.isNull()) << "a closed notice is deleted";
    }
    EXPECT_TRUE(OnlyNoticesAreModal());

    TSeen seen;
    AnswerNextBox(boxes, seen, QMessageBox::Yes);
    EXPECT_TRUE(boxes.Show(TMessageKind::mkQuestion, "Download?"));
    EXPECT_EQ(seen.Title, "Confirm");
    EXPECT_EQ(seen.Icon, QMessageBox::Question);
    EXPECT_FALSE(seen.NoticesOnly) << "a question runs a loop of its own";
    AnswerNextBox(boxes, seen, QMessageBox::No);
    EXPECT_FALSE(boxes.Show(TMessageKind::mkQuestion, "Download?"));
}
