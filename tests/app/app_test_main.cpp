// Runs the GUI tests inside one QApplication on the offscreen platform.

#include <QApplication>
#include <gtest/gtest.h>

#include "platform/scripted_prompter.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A test that queues answers its flow never asks for checks less than it
    // seems to.
    brv::ScriptedPrompter::setUnusedAnswersHandler(
        [](const QString& what) { ADD_FAILURE() << "scripted prompter: " << what.toStdString(); });
    return RUN_ALL_TESTS();
}
