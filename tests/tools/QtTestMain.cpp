// The main of the test programs that need a QApplication: one application for the whole program,
// on the offscreen platform unless another one is asked for. Test discovery runs the program
// outside CTest's environment, where there may be no display. The application ends before the
// program does, so that Qt cleans up after itself.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
