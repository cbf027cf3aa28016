#pragma once
#include "platform/base/Locale.h"

#include <gtest/gtest.h>

#include <QApplication>

// The one QApplication of a widget test binary, made on first use and deleted
// when the tests end, before the program's static objects go.
inline QApplication& TestApp()
{
    static QApplication* app = [] {
        static int argc = 1;
        static char name[] = "quillane-test";
        static char* argv[] = {name, nullptr};
        base::EnsureUtf8Locale(); // as the program's main does
        auto* made = new QApplication(argc, argv);
        struct Owner : ::testing::Environment {
            explicit Owner(QApplication* a) : app(a) {}
            void TearDown() override { delete app; }
            QApplication* app;
        };
        ::testing::AddGlobalTestEnvironment(new Owner(made));
        return made;
    }();
    return *app;
}
