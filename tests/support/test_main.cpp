// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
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
