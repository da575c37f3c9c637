#include "private_env.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test binary runs headless with private folders and one QApplication.
int main(int argc, char** argv)
{
    testenv::root();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
