// The scripted answerer of message boxes and modal dialogs: which queued answer each takes, and
// what is recorded of each box.
#include <gtest/gtest.h>

#include "platform/win32/message_box.h"

namespace {

TEST(MessageBoxes, ADialogTakesItsOwnAnswerBeforeOneQueuedForABox) {
  win32::ClearQueuedMessageBoxAnswers();
  win32::ClearShownMessageBoxes();
  // The box's answer is queued first: the box comes up when the dialog ends with OK.
  win32::QueueMessageBoxAnswer(IDCANCEL);
  win32::QueueModalDialogAnswer(IDOK, {u"Field=1"});
  const win32::ModalDialogAnswer dialog = win32::AnswerModalDialogWithLines(u"Settings");
  EXPECT_EQ(dialog.answer, IDOK);
  EXPECT_EQ(dialog.lines, std::vector<std::u16string>{u"Field=1"});
  EXPECT_EQ(MessageBoxW(nullptr, u"Go on?", u"Test", MB_OKCANCEL), IDCANCEL);
  // Nothing queued: the unattended answer, which the record tells from a queued one.
  EXPECT_EQ(MessageBoxW(nullptr, u"Go on again?", u"Test", MB_OKCANCEL), IDCANCEL);
  const std::vector<win32::ShownMessageBox> boxes = win32::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(boxes[0].answerQueued);
  EXPECT_FALSE(boxes[1].answerQueued);
  // Without an answer of its own, a dialog takes the next one queued.
  win32::QueueMessageBoxAnswer(IDOK);
  EXPECT_EQ(win32::AnswerModalDialog(u"Print"), IDOK);
  win32::ClearShownMessageBoxes();
}

}  // namespace
